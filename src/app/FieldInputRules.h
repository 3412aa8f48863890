#pragma once

#include <QObject>
#include <QValidator>

class QLineEdit;

namespace varitim {

// Lets the user type or paste no more than `limit` characters, while a longer
// text put into the field by the program is shown whole and can still be
// shortened. Unlike QLineEdit::setMaxLength, which would cut such a text.
class TypedLengthLimit final : public QValidator {
    Q_OBJECT
public:
    TypedLengthLimit(QLineEdit* edit, int limit);
    State validate(QString& input, int& pos) const override;

private:
    int m_limit;
    int m_currentLength = 0;  // the field's length before the change being checked
};

// Lets the user type digits and one leading minus sign. It looks at typed
// characters only: a text put into the field by the program ("33.1") or
// pasted stays as it is and can be edited.
class SignedDigitsKeyFilter final : public QObject {
    Q_OBJECT
public:
    explicit SignedDigitsKeyFilter(QLineEdit* edit);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
};

}  // namespace varitim
