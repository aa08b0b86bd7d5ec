// SPDX-License-Identifier: GPL-3.0-or-later
// Holds only the precompiled headers that every test reuses.
