#include "ui/widgets/file_dialog_filter.h"

#include <QStringList>

namespace zudu::ui {
namespace {

// "*.doc" -> "*.[dD][oO][cC]*"; other patterns with their letters made case-free.
QString CaseFreePattern(const QString& pattern) {
    QString result;
    for (const QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper())
            result += QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper());
        else
            result += c;
    }
    const bool threeLetterExtension =
        pattern.size() == 5 && pattern.startsWith(QLatin1String("*.")) &&
        pattern.lastIndexOf(QLatin1Char('*')) == 0 && pattern.lastIndexOf(QLatin1Char('.')) == 1;
    if (threeLetterExtension)
        result += QLatin1Char('*');
    return result;
}

}  // namespace

QString FileDialogFilter(const std::u16string& filter) {
    const QString text = QString::fromStdU16String(filter);
    const int bar = text.indexOf(QLatin1Char('|'));
    const QString description = bar < 0 ? text : text.left(bar);
    const QStringList patterns =
        (bar < 0 ? text : text.mid(bar + 1)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList qtPatterns;
    for (const QString& pattern : patterns) {
        const QString caseFree = CaseFreePattern(pattern.trimmed());
        if (!qtPatterns.contains(caseFree))
            qtPatterns << caseFree;
    }
    return QStringLiteral("%1 (%2)").arg(description, qtPatterns.join(QLatin1Char(' ')));
}

}  // namespace zudu::ui
