#include "app/ApplicationIdentity.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <map>

#include "app/QtText.h"
#include "editor/ReportEditorDlg.h"

// The icons are compiled into the static library; its users need not know.
static void InitResources() { Q_INIT_RESOURCE(varitimcreator); }

namespace varitim {

namespace {

// The icon's pictures, read only when a size of them is first drawn. Reading
// all of them at start (and asking Qt which image formats it has, which loads
// every image plugin) cost the start-up a tenth of its time, and most sizes
// are never shown.
class IconPictures final : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int wanted = std::max(size.width(), size.height());
        // The smallest picture at least as large as asked for, else the largest.
        int chosen = kSizes.back();
        for (int side : kSizes) {
            if (side >= wanted) {
                chosen = side;
                break;
            }
        }
        QPixmap& picture = m_read[chosen];
        if (picture.isNull()) picture.load(QStringLiteral(":/icons/varitimcreator-%1.png").arg(chosen), "PNG");
        if (picture.isNull() || picture.size() == size) return picture;
        return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int side : kSizes) sizes.append(QSize(side, side));
        return sizes;
    }
    QIconEngine* clone() const override { return new IconPictures(*this); }
    QString key() const override { return QStringLiteral("VaritimIconPictures"); }

private:
    static constexpr std::array<int, 6> kSizes = {16, 32, 48, 64, 128, 256};
    std::map<int, QPixmap> m_read;
};

}  // namespace

QIcon ApplicationIcon() {
    static const bool loaded = (InitResources(), true);
    (void)loaded;
    static const QIcon icon(new IconPictures);
    return icon;
}

QString ApplicationName() {
    return FromU16(kApplicationName);
}

QString AboutMenuText() { return QStringLiteral("&Info über ") + ApplicationName() + QStringLiteral("…"); }

}  // namespace varitim
