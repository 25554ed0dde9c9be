/*
 * Decides at start-up whether this copy runs and, if it does, resets the product ini's open marks
 * for the four catalogues.
 */
#include "app/StartMarks.h"

#include "app/IniFile.h"
#include "app/SingleInstance.h"

bool StartAsFirstCopy()
{
    if (TSingleInstance::OtherCopyRunning())
        return false;
    ClearStaleOpenMarks();
    return true;
}

void ClearStaleOpenMarks()
{
    const QString section = QStringLiteral("Otevreni");
    IniFile ini = IniFile::product();
    // Only Databaze1 to Databaze4 are read.
    for (int number = 1; number <= 4; ++number) {
        const QString key = QStringLiteral("Databaze%1").arg(number);
        if (ini.readInteger(section, key, 0) == 1)
            ini.writeInteger(section, key, 0);
    }
}
