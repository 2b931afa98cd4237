// Every window of the core fits the smallest screen the program accepts,
// 800 x 600, with room for the window system's title bar and borders.

#include "bedrijffixture.h"
#include "windowsize.h"

#include "core/beheer/backupmaken.h"
#include "core/beheer/backupophalen.h"
#include "core/beheer/tabellenconverteren.h"
#include "core/hoofdvenster/copyrights.h"
#include "core/beheer/tabellenophalen.h"
#include "core/hoofdvenster/info.h"
#include "core/bedrijven/bedrijfskonstanten.h"
#include "core/instellingen/verkoopkonstanten.h"
#include "core/vensters/afdrukvoorbeeld.h"
#include "core/instellingen/printerkeuze.h"
#include "core/bedrijven/bedrijfselectie.h"
#include "core/beheer/systeemmonitor.h"
#include "core/beheer/mapkeuze.h"
#include "core/beheer/tabelupdate.h"
#include "core/bedrijven/voortgang.h"
#include "core/vensters/zoekenalgemeen.h"

#include <functional>

namespace {

// Adds nothing to BedrijfFixture; it only gives the test a name of its own. The windows are made
// after the fixture's set-up has run.
class VensterGrootte : public BedrijfFixture {};

TEST_F(VensterGrootte, EveryWindowFitsEightHundredBySixHundred)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    // Each entry holds a function, not a finished window, so a window is only made when its turn
    // comes and the one before it is gone. A new window is covered by adding a line here.
    const struct {
        const char *naam;
        std::function<QWidget *()> maak;
    } vensters[] = {
        {"TSelectBedrijfForm", [] { return new TSelectBedrijfForm; }},
        {"TOnderhoudBedrijfsKonstantenForm", [] { return new TOnderhoudBedrijfsKonstantenForm; }},
        {"TOnderhoudVerkoopkonstantenForm", [] { return new TOnderhoudVerkoopkonstantenForm; }},
        {"TPrintersSelectForm", [] { return new TPrintersSelectForm; }},
        {"TUpdateDirForm", [] { return new TUpdateDirForm; }},
        {"TUpdataTabelForm", [] { return new TUpdataTabelForm; }},
        {"TConverterenTabellenForm", [] { return new TConverterenTabellenForm; }},
        {"TOphalenZarn5TabellenForm", [] { return new TOphalenZarn5TabellenForm; }},
        {"TBackupMakenForm", [] { return new TBackupMakenForm; }},
        {"TBackupOphalenForm", [] { return new TBackupOphalenForm; }},
        {"TSysMonForm", [] { return new TSysMonForm; }},
        {"TCopyrightsForm", [] { return new TCopyrightsForm; }},
        {"TInfoForm", [] { return new TInfoForm; }},
        {"TVoortgangForm", [] { return new TVoortgangForm; }},
        {"TVelquistPreviewForm", [] { return new TVelquistPreviewForm; }},
        {"TFormZoekenAlg", [] { return new TFormZoekenAlg; }},
    };
    for (const auto &v : vensters) {
        QWidget *w = v.maak();
        const QSize s = windowsize::needed(w);
        // Both sizes use EXPECT, so one window that is too large is reported by name with its
        // size, and the rest are still measured and deleted.
        EXPECT_LE(s.width(), windowsize::kRoom.width()) << v.naam << " is " << s.width() << " wide";
        EXPECT_LE(s.height(), windowsize::kRoom.height()) << v.naam << " is " << s.height() << " high";
        // The loop owns the window and deletes it itself. Without this line, a window that deletes
        // itself on closing could be up for deletion twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        delete w;
        // Runs after each delete, so that events still waiting do not carry over into the next
        // window's measurement.
        settle();
    }
}

} // namespace
