#pragma once

#include "report/Report.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A folder of the test's own into which every report is exported as a new
// PDF file.
class PdfExportFixture : public testing::Test
{
protected:
    QString pdf(report::Report &report)
    {
        const QString file = dir.filePath(QString("out%1.pdf").arg(++count));
        report.exportPdf(file);
        return file;
    }
    QTemporaryDir dir;
    int count = 0;
};
