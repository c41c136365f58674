#pragma once
// The plan arithmetic lives beside the installment-account core.
#include "contas/uReceberCalculos.h"
