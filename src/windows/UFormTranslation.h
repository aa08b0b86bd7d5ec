// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Translation of a form's design texts, and the mirroring of a form for right-to-left reading.
class QWidget;

// Translates, in the domain "default", every user-visible text of the form and of every
// control it holds, nested ones included: the string properties that carry texts (window
// title, text, title, tool tip, status tip, what's-this, placeholder, accessible name and
// description, ...) and the items of combo boxes and list widgets; never object names.
// Records the untranslated text of every property that held one. Properties recorded by an
// earlier call are not translated a second time. Then fits the controls to their texts
// (FitTexts).
void TranslateComponent(QWidget *form);

// When the current language differs from the one the form was last translated into, sets
// every recorded property again to the translation of its recorded text, and rebuilds
// recorded item lists line by line from their recorded lines; a design text that the program
// replaced since is so put back. Other properties are left alone. A form never translated is
// translated now. Then fits the controls to their texts (FitTexts).
void RetranslateComponent(QWidget *form);

// When the application reads right to left, gives the form that direction and mirrors the
// horizontal place of every control, nested ones too, within its parent. Left to right
// leaves the form alone.
void ApplyBiDiMode(QWidget *form);
