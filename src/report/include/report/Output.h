#pragma once

#include <QString>

class QPrinter;

namespace report {

class PagePlan;
class Progress;

// The printer every print goes to. Made on first use for the system's default
// printer; the printer set-up changes this same object.
QPrinter &currentPrinter();
// Whether currentPrinter() can print at all (false when the system has no
// printer).
bool hasPrinter();

// Prints every page of a plan on a printer (A4 portrait, whole sheet);
// throws when the printer cannot be started or the job cannot be written
// whole to the temporary folder before it goes to the printer's queue (then
// nothing reaches the queue). With a progress window the
// user may stop the run between two pages: the job is then dropped whole,
// nothing of it reaches the printer's queue and a printer that prints to a
// file leaves none. Returns false when stopped.
bool printPlan(const PagePlan &plan, QPrinter &printer, Progress *progress = nullptr);

// Writes every page of a plan to a PDF file; throws when the file cannot be
// written. The file appears only when it is whole: a run stopped from the
// progress window, or one that fails, leaves none. Returns false when
// stopped.
bool writePdf(const PagePlan &plan, const QString &fileName, Progress *progress = nullptr);

// Test facility: when the environment variable KAZETOVNA_REPORT_PDF_DIR names
// a folder, every print and every preview writes a PDF file there instead of
// going to the printer or the preview window. Empty when it is not set.
QString pdfOutputFolder();
// The next free file name for one output of a report in that folder:
// <report>-<preview|print>-<n>.pdf.
QString nextPdfOutputFile(const QString &reportName, const QString &output);

// Loads Qt's own Czech translations (buttons of message boxes, progress and
// print dialogs) once; later calls do nothing.
void installQtTranslation();

} // namespace report
