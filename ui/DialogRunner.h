#pragma once

class QDialog;

// Modal dialogs run through here: exec() in the program; in tests a script fills the dialog's
// fields and accepts or rejects it.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    virtual int exec(QDialog &dialog) = 0;

    static DialogRunner &current();
    // Installs a runner (not owned); nullptr goes back to QDialog::exec.
    static void install(DialogRunner *runner);
};

// Shows `dialog` modally and returns its result (QDialog::Accepted or Rejected).
int execDialog(QDialog &dialog);
