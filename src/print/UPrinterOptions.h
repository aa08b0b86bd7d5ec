// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a printer is set up for our jobs, for the print commands and the print dialog alike.
class QPrinter;

// Sets the options a queue (not a file) gets with each job so that it prints every page whole,
// one on each sheet, as recorded: whatever the queue's own defaults or the print dialog's
// printer properties say of pages per sheet, fitting or scaling, and no page set, ranges or
// reverse order.
void PrintSheetsAsRecorded(QPrinter &printer);

// Whether the printer (a queue, not a file) can print both sides of a sheet.
bool CanPrintTwoSided(const QPrinter &printer);
