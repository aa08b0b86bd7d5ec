// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Controls placed by hand grow to their texts, which translations make longer than the design.
class QComboBox;
class QObject;
class QWidget;

// Gives every hand-placed control of the form (labels, buttons, check boxes, group box
// titles, list items) at least the width its text needs in its own font with the style's
// margins; the designed width stays the smallest. A control grows towards the end of the
// reading direction, and what lies beside it on that side moves along (with whatever shares
// its left edge, so that a caption stays over its list); a container, and last the window,
// grows when its controls no longer fit. Controls placed by a layout are the layout's.
// What an earlier call grew and the program has not placed anew since is first put back,
// so a shorter text (after a switch of language) gets the designed geometry again.
void FitTexts(QWidget *form);

// Makes the open list of the combo box wide enough for each of its items as the style draws an
// item there (with the margins and the mark of a menu item, wider than the closed box's field).
// Call it whenever the items change: the closed box itself is FitTexts' business.
void FitList(QComboBox *combo);

// Qt names the parts it builds inside its own widgets (the line edit of a spin box, the
// viewport of a scroll area) qt_... or _q_...; they are not controls of the form.
bool IsInternal(const QObject *object);
