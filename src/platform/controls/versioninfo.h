#pragma once
// TVersionInfo: reads the version that an executable carries and shows it
// in a label or in its form's caption. The version is the marker that the
// build compiles into the program (see platform/controls/version.h).

#include <QLabel>
#include <QObject>
#include <QPointer>

#include "platform/controls/version.h"

enum AddToCaptionModes { acmNone, acmVersion, acmRelease, acmBuild };

class TVersionInfo : public QObject {
    Q_OBJECT
public:
    explicit TVersionInfo(QObject *owner = nullptr);

    QString FileName() const { return m_fileName; }
    void setFileName(const QString &fileName);

    AddToCaptionModes AddToCaptionMode() const { return m_captionMode; }
    void setAddToCaptionMode(AddToCaptionModes mode);

    AddToCaptionModes VersionLabelMode() const { return m_labelMode; }
    void setVersionLabelMode(AddToCaptionModes mode);

    QLabel *VersionLabel();
    void setVersionLabel(QLabel *label);

    // "", "2.5", "2.5.0" or "2.5.0.3".
    QString VersionText(AddToCaptionModes mode) const;

    int major() const { return m_version[0]; }
    int minor() const { return m_version[1]; }
    int release() const { return m_version[2]; }
    int build() const { return m_version[3]; }

private:
    QWidget *ownerForm() const;

    QString m_fileName;
    controls::FileVersion m_version{0, 0, 0, 0};
    AddToCaptionModes m_captionMode = acmNone;
    AddToCaptionModes m_labelMode = acmBuild;
    QPointer<QLabel> m_label;
    QString m_labelName;
};
