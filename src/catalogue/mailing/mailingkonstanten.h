#pragma once
// "Onderhoud mailingkonstanten": a company's letters and labels folders, in
// its record of the company list. A maintenance window (onderhoud.h) that
// only changes records, shown first on the current company; the navigator
// reaches the other companies. The folders are taken as typed.

#include "core/vensters/venster.h"
#include "core/vensters/onderhoud.h"

class TOnderhoudMailingkonstantenForm
    : public hfd::Venster<TOnderhoudMailingkonstantenForm, TOnderhoudForm> {
    Q_OBJECT
public:
    explicit TOnderhoudMailingkonstantenForm(QWidget *owner = nullptr);
};
