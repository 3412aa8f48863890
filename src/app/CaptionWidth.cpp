#include "app/CaptionWidth.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

namespace varitim {
namespace {

// The window's icon, its minimise, maximise and close buttons and the
// paddings: about 75 px in lean themes, up to 120 px in roomy ones.
constexpr int kDecorationWidth = 120;
constexpr char kKeeperName[] = "captionKeeper";

// A zero-height spacer in the box's grid as wide as the caption needs.
// QMessageBox fixes its size from its layout whenever it is shown or its text
// or font changes, so the spacer keeps counting. setIcon(), setInformativeText()
// and the like replace the grid (and the spacer with it): the spacer is then
// added to the new one.
class CaptionKeeper final : public QObject {
public:
    explicit CaptionKeeper(QMessageBox& box) : QObject(&box), m_box(box) {
        setObjectName(QString::fromLatin1(kKeeperName));
        Update();
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_box) return false;
        switch (event->type()) {
            case QEvent::WindowTitleChange:
            case QEvent::FontChange:
            case QEvent::Show:
                Update();
                break;
            case QEvent::ChildAdded:
                if (qobject_cast<QLayout*>(static_cast<QChildEvent*>(event)->child()))
                    QMetaObject::invokeMethod(this, &CaptionKeeper::Update, Qt::QueuedConnection);
                break;
            default:
                break;
        }
        return false;
    }

private:
    void Update() {
        auto* grid = qobject_cast<QGridLayout*>(m_box.layout());
        if (!grid) return;
        if (grid != m_grid) {
            m_spacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
            grid->addItem(m_spacer, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
            m_grid = grid;  // owns the spacer
        }
        int wanted = CaptionWidthHint(m_box, m_box.windowTitle());
        // As wide as the screen at most, as Qt keeps the box for a long text.
        if (const QScreen* screen = m_box.screen()) wanted = std::min(wanted, screen->availableGeometry().width());
        const QMargins margins = grid->contentsMargins();
        m_spacer->changeSize(std::max(0, wanted - margins.left() - margins.right()), 0, QSizePolicy::Minimum,
                             QSizePolicy::Fixed);
        grid->invalidate();  // the box fixes its size anew
    }

    QMessageBox& m_box;
    QPointer<QGridLayout> m_grid;  // null once the box has deleted it
    QSpacerItem* m_spacer = nullptr;
};

}  // namespace

int CaptionWidthHint(const QWidget& window, const QString& caption) {
    // Title bars mostly use a bold variant of the window's font or the
    // system's title font; take whichever is wider.
    QFont bold = window.font();
    bold.setBold(true);
    QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    title.setBold(true);
    const int text = std::max(QFontMetrics(bold).horizontalAdvance(caption),
                              QFontMetrics(title).horizontalAdvance(caption));
    return text + kDecorationWidth;
}

void KeepCaptionReadable(QMessageBox& box) {
    if (!box.findChild<QObject*>(QString::fromLatin1(kKeeperName), Qt::FindDirectChildrenOnly)) new CaptionKeeper(box);
}

}  // namespace varitim
