// The floor the program's start and memory are measured against: a bare Qt Widgets main window
// with the program's menus, toolbar and status bar, shown maximized, whose central widget paints
// from one back buffer of its own size (the view's grey with the frame line 10 pixels inside, so
// the live benchmark finds it as it finds the program's view). Nothing is read and nothing else
// is drawn: what the program keeps beyond this is its own.

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>

#include "framework/AfxIds.h"
#include "res/KivrelResources.h"

namespace {

QString stringOf(const AfxResourceSet& resources, UINT id)
{
    for (int i = 0; i < resources.stringCount; ++i)
        if (resources.strings[i].nID == id)
            return QString::fromUtf8(resources.strings[i].text);
    return QString();
}

// The menu bar the resources describe, items as the program shows them (key names after a tab).
void addMenus(QMainWindow& window, const AfxResourceSet& resources)
{
    QMenu* menu = nullptr;
    for (int i = 0; i < resources.menuCount; ++i) {
        const AfxMenuEntry& entry = resources.menu[i];
        switch (entry.kind) {
        case AfxMenuKind::Popup:
            menu = window.menuBar()->addMenu(QString::fromUtf8(entry.text));
            break;
        case AfxMenuKind::EndPopup:
            menu = nullptr;
            break;
        case AfxMenuKind::Separator:
            menu->addSeparator();
            break;
        case AfxMenuKind::Item:
        case AfxMenuKind::GrayedItem: {
            const QStringList parts = QString::fromUtf8(entry.text).split(QLatin1Char('\t'));
            QAction* action = menu->addAction(parts.first());
            if (parts.size() > 1)
                action->setShortcut(QKeySequence(parts.at(1)));
            action->setEnabled(entry.kind == AfxMenuKind::Item);
            action->setStatusTip(stringOf(resources, entry.nID).section(QLatin1Char('\n'), 0, 0));
            break;
        }
        }
    }
}

void addToolBar(QMainWindow& window, const AfxResourceSet& resources)
{
    auto* bar = window.addToolBar(QStringLiteral("Toolbar"));
    const int width = resources.toolbar[1], height = resources.toolbar[2], count = resources.toolbar[3];
    bar->setIconSize(QSize(width, height));
    const QImage strip = resources.toolbarBitmap();
    int image = 0;
    for (int i = 0; i < count; ++i) {
        const UINT id = resources.toolbar[4 + i];
        if (id == ID_SEPARATOR) {
            bar->addSeparator();
            continue;
        }
        QAction* action = bar->addAction(QIcon(QPixmap::fromImage(strip.copy(image++ * width, 0, width, height))), QString());
        action->setToolTip(stringOf(resources, id).section(QLatin1Char('\n'), 1));
    }
}

void addStatusBar(QMainWindow& window, const AfxResourceSet& resources)
{
    QStatusBar* bar = window.statusBar();
    auto* message = new QLabel(stringOf(resources, AFX_IDS_IDLEMESSAGE), bar);
    message->setSizePolicy(QSizePolicy::Ignored, message->sizePolicy().verticalPolicy());
    bar->addWidget(message, 1);
    for (const UINT id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}) {
        auto* pane = new QLabel(bar);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(stringOf(resources, id)) + 8);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addPermanentWidget(pane);
    }
}

// The client area: one image of its size, drawn when the size changes, copied where asked.
class BackBufferedWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        const qreal ratio = devicePixelRatioF();
        if (m_buffer.deviceIndependentSize() != QSizeF(size()) || m_buffer.devicePixelRatio() != ratio) {
            m_buffer = QImage();  // the old one goes before the new one comes
            m_buffer = QImage(size() * ratio, QImage::Format_RGB32);
            m_buffer.setDevicePixelRatio(ratio);
            m_buffer.fill(QColor(0xA0, 0xA0, 0xA0));
            QPainter frame(&m_buffer);
            frame.setPen(QColor(0, 0, 1));
            frame.drawRect(10, 10, width() - 20, height() - 20);
        }
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : event->region())
            painter.drawImage(r, m_buffer, QRectF(r.topLeft() * ratio, r.size() * ratio));
    }

private:
    QImage m_buffer;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    const AfxResourceSet& resources = KivrelResources();
    QMainWindow window;
    // The live benchmark knows the program's window by this ending of its title.
    window.setWindowTitle(QStringLiteral("Floor - kivrel"));
    addMenus(window, resources);
    addToolBar(window, resources);
    addStatusBar(window, resources);
    auto* client = new BackBufferedWidget;
    client->setAttribute(Qt::WA_OpaquePaintEvent);
    client->setAttribute(Qt::WA_NoSystemBackground);
    window.setCentralWidget(client);
    window.showMaximized();
    return app.exec();
}
