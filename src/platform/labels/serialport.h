#pragma once
// A label printer on a serial device (a terminal device: a port or a
// pseudo-terminal), set raw at the settings' speed, written in Latin-1.

#include "platform/labels/labels.h"

namespace labels {

class SerialPrinter : public LabelPrinter {
public:
    // Opens the device; PrinterFout when it is not set or cannot be opened
    // or set up.
    explicit SerialPrinter(const Instellingen &instellingen);
    ~SerialPrinter() override;

    QString currentLabelFile() override { return m_instellingen.sjabloon; }
    bool openLabelFile(const QString &file) override;
    QString objectNames(bool variableOnly) override;
    bool setText(const QString &object, const QString &text) override;
    // True only when every byte went out within the time limit.
    bool print(int copies, bool showDialogs) override;

    // How long a label may take to go out.
    static constexpr int TijdslimietMs = 5000;

private:
    Instellingen m_instellingen;
    int m_fd = -1;
    QString m_sjabloon;
    QString m_tekst;
};

} // namespace labels
