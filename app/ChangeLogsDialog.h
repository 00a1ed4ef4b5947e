#pragma once

#include <QDialog>

class QDateTime;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The change logs of a newer build ("Update Logs"): its date, its bug fixes and what is new, and
// the "UPDATE" button that starts the update. A fixed-size modal dialog centred on the desktop.
class ChangeLogsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ChangeLogsDialog(QWidget *parent = nullptr);

    // Both notes: "Bug Fixes" above "What's New", 420 pixels high. One of them: that one alone
    // under its title, 245 pixels high, the second section out of the window.
    void setNotes(const QString &bugsfixed, const QString &updatelogs);
    // The show step: the caption and the newest build's date.
    void prepare(const QDateTime &exactDate);

    static constexpr int width = 480;
    static constexpr int twoSectionsHeight = 420;
    static constexpr int oneSectionHeight = 245;

    QLabel *titleLabel, *dateLabel;
    QPushButton *updateButton;
    QLabel *bugFixesImage, *bugFixesCaption;
    QPlainTextEdit *bugFixesMemo;
    QLabel *whatsNewImage, *whatsNewCaption;
    QPlainTextEdit *whatsNewMemo;

signals:
    // "UPDATE" was pressed.
    void updateRequested();

private:
    QWidget *m_secondSection;
};
