#pragma once
// The balance writer lives beside the installment-account core.
#include "contas/uCaixa.h"
