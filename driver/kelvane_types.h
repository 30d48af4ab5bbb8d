#pragma once
#include "common/kelvane_types.h" // moved to common/: include that header instead
