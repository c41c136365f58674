#pragma once
// The field behaviour is widget code and lives in platform/.
#include "platform/comportamentoCampo.h"
