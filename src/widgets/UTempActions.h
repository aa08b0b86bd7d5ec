// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The busy cursor: a guard that shows a cursor for as long as someone holds it.
#include <Qt>
#include <memory>

// Sets the given cursor on the whole application and puts back exactly the cursor
// that was showing before, when the guard goes (also when the holder's code throws).
// Guards stack: nested guards restore in reverse order, each to what it found.
class TWaitCursor {
public:
  explicit TWaitCursor(Qt::CursorShape cursor);
  ~TWaitCursor();
  TWaitCursor(const TWaitCursor &) = delete;
  TWaitCursor &operator=(const TWaitCursor &) = delete;
};

// The guard as a shared handle: the cursor comes back when the last holder lets go.
std::shared_ptr<TWaitCursor> WaitCursor(Qt::CursorShape cursor);
