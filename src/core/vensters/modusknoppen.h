#pragma once
// The controls a window's mode enables and disables: those of browsing
// ("&Nieuw", "&Wijzigen", the navigator, the search field), those of a mode
// ("&Opslaan", "&Annuleren", the data panels) and those a step within the
// mode enables (off whenever a mode starts or ends). A window declares its
// buttons (component name, caption, hint, when, click) or hands its other
// controls over; Zet sets them all for browsing or a mode, so no window
// keeps lists of its own.
//
//   m_knoppen.Maak({
//       {"NieuwBitBtn", QStringLiteral("&Nieuw"), QStringLiteral("Nieuwe order"), Aan::Bladeren, [this] { Nieuw(); }},
//       onderhoud::Knop::Van(navigator),
//       {"OpslaanBitBtn", QStringLiteral("&Opslaan"), {}, Aan::Later, [this] { Opslaan(); }},
//   }, this);
//   m_knoppen.Zet(InModus());

#include "core/algemeen/knopbesluit.h"
#include "platform/dialogs/dialogs.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

namespace onderhoud {

enum class Aan {
    Bladeren, // while browsing only
    InModus,  // in a mode only
    Later,    // off at every change of mode; a step within the mode enables it
    Altijd,   // the mode leaves it alone
};

struct Knop {
    Knop(const char *n, QString t, QString h, Aan a, std::function<void()> k)
        : naam(n), tekst(std::move(t)), hint(std::move(h)), aan(a), klik(std::move(k))
    {
    }
    // A control made elsewhere (a navigator) in the row of buttons.
    static Knop Van(QWidget *control, Aan aan = Aan::Bladeren)
    {
        Knop k(nullptr, {}, {}, aan, {});
        k.control = control;
        return k;
    }

    const char *naam = nullptr;
    QString tekst;
    QString hint;
    Aan aan = Aan::Bladeren;
    std::function<void()> klik;
    QWidget *control = nullptr;
};

class ModusKnoppen {
public:
    // Makes each button (its component name, caption and hint; never a
    // default button; `focus` its focus policy), connects its click and
    // adds it as declared. The controls in the given order.
    QList<QWidget *> Maak(const QList<Knop> &knoppen, QWidget *ouder = nullptr,
                          Qt::FocusPolicy focus = Qt::StrongFocus);
    // A button made here, by its component name (null when none).
    QPushButton *KnopVan(const char *naam) const;
    // Any other control; a control added again takes the new `aan`.
    void Voeg(QWidget *w, Aan aan);
    void Verwijder(QWidget *w);
    // Every control as browsing (false) or a mode (true) has it: those of
    // browsing, then those of a mode, then the later ones, each group in the
    // order added.
    void Zet(bool inModus) const;
    // The controls of a step within the mode (Aan::Later) on or off.
    void ZetLater(bool aan) const;

private:
    QList<QPair<QPointer<QWidget>, Aan>> m_controls;
};

// Tells a button's refusal or warning and asks its question (information
// icon, `knoppen`): whether the button goes on.
bool MagDoorgaan(const bewerking::KnopBesluit &besluit, dlg::Buttons knoppen = dlg::mbYes | dlg::mbNo);

} // namespace onderhoud
