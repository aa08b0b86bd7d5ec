// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The private print server lives with the test harness in support/; the benchmark includes
// it by this older path.
#include "support/UCupsServer.h"
