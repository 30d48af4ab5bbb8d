#pragma once
#include "common/guard.h" // moved to common/ (OperationScope is in tester/base_form.h)
