#pragma once

#include "PagePlan.h"
#include "PdfPages.h"

#include <QStringList>

// Texts as long as their columns hold, and what a printout of them must show.
namespace LongTexts {

// Distinct words, some of them not ASCII, filling at most `width` characters.
inline QStringList distinctWords(int width)
{
    QStringList words;
    for (int k = 0;; ++k) {
        const QString word = (k % 3 == 0 ? QStringLiteral("PIÑA%1") : k % 3 == 1 ? QStringLiteral("W%1") : QStringLiteral("SEÑOR%1")).arg(k);
        if (QStringList(words + QStringList{word}).join(u' ').size() > width)
            return words;
        words << word;
    }
}

// The first of `words` the pages do not show in order (whatever else stands between them); empty
// when they show them all.
inline QString firstMissing(const QList<QList<PdfPages::Word>> &pages, const QStringList &words)
{
    const QString all = u' ' + PdfPages::allText(pages) + u' ';
    qsizetype from = 0;
    for (const QString &word : words) {
        const qsizetype at = all.indexOf(u' ' + word + u' ', from);
        if (at < 0)
            return word;
        from = at + word.size() + 1;
    }
    return {};
}

// A word printed (partly) off its sheet of `plan`; empty when there is none.
inline QString outsideItsSheet(const QList<QList<PdfPages::Word>> &pages, const PagePlan &plan)
{
    for (int page = 0; page < pages.size() && page < plan.sheets.size(); ++page) {
        const QRectF sheet(QPointF(), plan.sheets[page].size());
        for (const PdfPages::Word &word : pages[page]) {
            if (!sheet.contains(word.box))
                return word.text;
        }
    }
    return {};
}

} // namespace LongTexts
