/*
 * Maps an errno value, and whether it concerned a file or a folder, to a Czech sentence a user can
 * act on. Where the advice differs for a folder, each code has a folder form and a file form.
 * Codes with no sentence of their own fall back to the C library's strerror text, converted from
 * the local 8-bit encoding.
 */
#include "SystemReason.h"

#include <cerrno>
#include <cstring>

namespace dbase::detail {

QString systemReason(int error, filecalls::Place place)
{
    const bool folder = place == filecalls::Place::Folder;
    switch (error) {
    case ENOSPC:
        return QStringLiteral("na disku není volné místo; uvolněte místo na disku a akci opakujte");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral(
            "byla vyčerpána vaše kvóta na disku; uvolněte místo na disku a akci opakujte");
#endif
    // EACCES and EPERM give the same answer: the user may not write there, and should ask the
    // computer's administrator or move the program's folder somewhere writable.
    case EACCES:
    case EPERM:
        return folder ? QStringLiteral("nemáte právo do složky zapisovat; požádejte o ně správce "
                                       "počítače nebo přesuňte složku programu tam, kam "
                                       "zapisovat smíte")
                      : QStringLiteral("nemáte právo do souboru zapisovat; požádejte o ně správce "
                                       "počítače nebo přesuňte složku programu tam, kam "
                                       "zapisovat smíte");
    case EROFS:
        return folder ? QStringLiteral("složka leží na disku, na který nelze zapisovat; přesuňte "
                                       "složku programu na zapisovatelný disk")
                      : QStringLiteral("soubor leží na disku, na který nelze zapisovat; přesuňte "
                                       "složku programu na zapisovatelný disk");
    case EIO:
        return folder ? QStringLiteral("disk ohlásil chybu čtení nebo zápisu; zkontrolujte disk a "
                                       "obsah složky obnovte ze zálohy")
                      : QStringLiteral("disk ohlásil chybu čtení nebo zápisu; zkontrolujte disk a "
                                       "soubor obnovte ze zálohy");
    case ENOENT:
        return folder ? QStringLiteral("složka neexistuje") : QStringLiteral("soubor neexistuje");
    // EISDIR has only a file form: a folder stands where the file should be.
    case EISDIR:
        return QStringLiteral("na místě souboru je složka");
    case ENOTDIR:
        return folder ? QStringLiteral("na místě složky je soubor")
                      : QStringLiteral("na místě jedné ze složek na cestě k souboru je soubor");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("je otevřeno příliš mnoho souborů; zavřete jiné programy a akci "
                              "opakujte");
    case ELOOP:
        return folder ? QStringLiteral("složka je symbolickým odkazem nebo cesta k ní vede přes "
                                       "příliš mnoho odkazů")
                      : QStringLiteral("soubor je symbolickým odkazem nebo cesta k němu vede přes "
                                       "příliš mnoho odkazů");
    case EEXIST:
        return folder ? QStringLiteral("ve složce už je soubor téhož jména")
                      : QStringLiteral("na místě souboru už je jiný soubor");
    case EFBIG:
        return QStringLiteral("soubor by byl větší, než systém dovoluje");
    // Any other code gets the system's own wording, which has no advice and may be in the system's
    // language rather than Czech.
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace dbase::detail
