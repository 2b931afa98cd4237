/*
 * Keeps a list of widgets with the moment each may be used, and enables or disables them as the
 * mode changes. Maak and Voeg fill the list and Zet applies a mode to it. ZetLater has to come
 * after Zet, which turns the later group off again. MagDoorgaan uses none of this and shows a
 * button's decision as messages.
 */
#include "core/vensters/modusknoppen.h"

#include "core/algemeen/routines.h"
#include "platform/controls/form.h"

#include <QPushButton>

namespace onderhoud {

QList<QWidget *> ModusKnoppen::Maak(const QList<Knop> &knoppen, QWidget *ouder, Qt::FocusPolicy focus)
{
    QList<QWidget *> gemaakt;
    for (const Knop &k : knoppen) {
        QWidget *w = k.control;
        if (!w) {
            auto *b = controls::named<QPushButton>(k.naam, k.tekst, ouder);
            if (!k.hint.isEmpty())
                b->setToolTip(k.hint);
            b->setAutoDefault(false);
            b->setFocusPolicy(focus);
            if (k.klik)
                QObject::connect(b, &QPushButton::clicked, b, k.klik);
            w = b;
        }
        Voeg(w, k.aan);
        gemaakt << w;
    }
    return gemaakt;
}

QPushButton *ModusKnoppen::KnopVan(const char *naam) const
{
    for (const auto &c : m_controls)
        if (c.first && c.first->objectName() == QLatin1String(naam))
            return qobject_cast<QPushButton *>(c.first.data());
    return nullptr;
}

void ModusKnoppen::Voeg(QWidget *w, Aan aan)
{
    // A known control is changed in place, so it keeps its position, which Zet follows within a
    // group.
    for (auto &[control, a] : m_controls)
        if (control == w) {
            a = aan;
            return;
        }
    m_controls.append({w, aan});
}

void ModusKnoppen::Verwijder(QWidget *w)
{
    // A null w also removes the entries whose widget was destroyed, as their pointers have become
    // null.
    m_controls.removeIf([w](const auto &c) { return c.first == w; });
}

// With inModus true only the InModus group is switched on; Later gets false either way and Altijd
// is not touched.
void ModusKnoppen::Zet(bool inModus) const
{
    // Always in this order (where a focused control that is disabled hands
    // the focus on depends on it): browsing's, a mode's, the later ones.
    for (const Aan groep : {Aan::Bladeren, Aan::InModus, Aan::Later})
        for (const auto &[w, aan] : m_controls)
            if (w && aan == groep)
                w->setEnabled(groep == Aan::Bladeren ? !inModus : groep == Aan::InModus && inModus);
}

void ModusKnoppen::ZetLater(bool aan) const
{
    for (const auto &[w, a] : m_controls)
        if (w && a == Aan::Later)
            w->setEnabled(aan);
}

bool MagDoorgaan(const bewerking::KnopBesluit &besluit, dlg::Buttons knoppen)
{
    if (!besluit.weigering.isEmpty()) {
        if (besluit.fout)
            FoutMelding(besluit.weigering);
        else
            dlg::messageDlg(besluit.weigering, dlg::MsgType::Information, dlg::mbOK);
        return false;
    }
    if (!besluit.waarschuwing.isEmpty())
        dlg::messageDlg(besluit.waarschuwing, dlg::MsgType::Information, dlg::mbOK);
    // With mbYes among the buttons only mrYes goes on, without it only mrOk; an empty question
    // goes on unasked.
    const int ja = (knoppen & dlg::mbYes) ? dlg::mrYes : dlg::mrOk;
    return besluit.vraag.isEmpty() || dlg::messageDlg(besluit.vraag, dlg::MsgType::Information, knoppen) == ja;
}

} // namespace onderhoud
