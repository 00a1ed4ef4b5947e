#pragma once

#include <QDialog>

class Dataset;
class QLabel;
class QLineEdit;
class QPushButton;
class Tdm_1;

// A small dialog that names a new row of a list (a frequency, a route): one box bound to the
// row's NAME, at the field's width. "&Save" accepts it; "&Cancel", Esc and the close box reject it.
class NameDialog : public QDialog {
    Q_OBJECT
public:
    enum class Letters { AsTyped, Capitals };

    NameDialog(Dataset &row, const QString &objectName, const QString &caption, Letters letters, QWidget *parent = nullptr);

    // Before each showing: the box takes the focus.
    void prepare();

    QLabel *descriptionLabel;
    QLineEdit *nameEdit;
    QPushButton *saveButton, *cancelButton;
};

// "Add Frequency": the name as typed, 30 characters.
class AddFrequencyDialog : public NameDialog {
    Q_OBJECT
public:
    explicit AddFrequencyDialog(Tdm_1 &dm, QWidget *parent = nullptr);
};

// "Add Route": the name in capitals, 100 characters.
class AddRouteDialog : public NameDialog {
    Q_OBJECT
public:
    explicit AddRouteDialog(Tdm_1 &dm, QWidget *parent = nullptr);
};
