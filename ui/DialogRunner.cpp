/*
 * Modal dialogs go through a replaceable runner: the installed one if any, else a static runner
 * that calls QDialog::exec.
 */
#include "DialogRunner.h"

#include <QDialog>

namespace {

class ExecRunner : public DialogRunner {
public:
    int exec(QDialog &dialog) override { return dialog.exec(); }
};

DialogRunner *installed = nullptr;

} // namespace

DialogRunner &DialogRunner::current()
{
    static ExecRunner execRunner;
    return installed ? *installed : execRunner;
}

void DialogRunner::install(DialogRunner *runner)
{
    installed = runner;
}

int execDialog(QDialog &dialog)
{
    return DialogRunner::current().exec(dialog);
}
