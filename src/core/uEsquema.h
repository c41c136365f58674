#pragma once
// Column descriptions of every table (labels, masks, formats, required
// flags), registered with the datasets once per run.
namespace uEsquema {
void registrar();
}
