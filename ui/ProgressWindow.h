#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The modeless progress window of long work (loading or generating the drugs list).
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget *parent = nullptr);

    // Shows the window with a caption and a bar from 0 to `maximum`.
    void start(const QString &caption, int maximum);
    // Advances the bar by one, shows `text` under it and repaints at once.
    void step(const QString &text);
    void finish();

    QProgressBar *progressBar;
    QLabel *progressLabel;
};
