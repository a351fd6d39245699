/*
 * Fits a status text to its label: the whole text is kept in fullText_, and each new text or
 * change of size cuts it afresh from there, so widening the panel brings back what was cut.
 */
#include "ui/StatusPanel.h"

#include <QFontMetrics>

namespace vasq::ui {

namespace {

// The opening bracket of the part kept whole.
const QString kKeptPartStart = QStringLiteral(" （");

}  // namespace

StatusPanel::StatusPanel(const QString& text, QWidget* parent) : QLabel(parent) { SetFullText(text); }

void StatusPanel::SetFullText(const QString& text) {
    fullText_ = text;
    Fit();
}

QString StatusPanel::FittedText(const QString& text, const QFontMetrics& metrics, int room) {
    if (metrics.horizontalAdvance(text) <= room) return text;
    const qsizetype split = text.lastIndexOf(kKeptPartStart);
    if (split > 0 && text.endsWith(QStringLiteral("）"))) {
        const QString kept = text.mid(split);
        const int headRoom = room - metrics.horizontalAdvance(kept);
        // With no more room than the ellipsis needs in front of the bracketed part, the text is
        // cut as a whole and loses its closing part first.
        if (headRoom > metrics.horizontalAdvance(QStringLiteral("…"))) {
            return metrics.elidedText(text.left(split), Qt::ElideRight, headRoom) + kept;
        }
    }
    return metrics.elidedText(text, Qt::ElideRight, room);
}

void StatusPanel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Fit();
}

void StatusPanel::Fit() {
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = FittedText(fullText_, fontMetrics(), room);
    QLabel::setText(shown);
    // The tooltip is there only while something is cut.
    setToolTip(shown == fullText_ ? QString() : fullText_);
}

}  // namespace vasq::ui
