#include "app/FieldInputRules.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace varitim {

TypedLengthLimit::TypedLengthLimit(QLineEdit* edit, int limit) : QValidator(edit), m_limit(limit) {
    m_currentLength = static_cast<int>(edit->text().size());
    connect(edit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_currentLength = static_cast<int>(text.size()); });
}

QValidator::State TypedLengthLimit::validate(QString& input, int&) const {
    // Growing beyond the limit is refused; a longer text may only get shorter.
    if (input.size() > m_limit && input.size() > m_currentLength) return Invalid;
    return Acceptable;
}

SignedDigitsKeyFilter::SignedDigitsKeyFilter(QLineEdit* edit) : QObject(edit), m_edit(edit) {
    edit->installEventFilter(this);
}

bool SignedDigitsKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_edit || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    // Shortcuts (copy, paste, undo) and editing keys carry no printable text.
    if (typed.isEmpty() || key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    for (const QChar c : typed)
        if (!c.isPrint()) return false;

    const int start = m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
    const QString after = m_edit->hasSelectedText()
                              ? QString(m_edit->text()).remove(start, static_cast<int>(m_edit->selectedText().size()))
                              : m_edit->text();
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed[i];
        if (c.isDigit() && c.unicode() < 128) continue;
        // One minus sign, in front of everything else.
        if (c == u'-' && i == 0 && start == 0 && !after.startsWith(u'-')) continue;
        return true;  // swallowed
    }
    return false;
}

}  // namespace varitim
