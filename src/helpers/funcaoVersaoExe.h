#pragma once
#include <QString>

namespace funcaoVersaoExe {
// The program's version as four numbers separated by dots, set by the build.
QString versaoExe();
}
