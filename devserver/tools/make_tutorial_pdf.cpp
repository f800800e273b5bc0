// Writes the stand-in's PDF tutorial: a few pages of a step-by-step guide,
// drawn with QPdfWriter when the stand-in is built.

#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include <cstdio>

namespace {

// One page of the guide: a heading, drawn without wrapping and so kept short, and the paragraphs
// below it, which may wrap.
struct Page
{
    const char *title;
    QStringList lines;
};

} // namespace

int main(int argc, char *argv[])
{
    // Text drawing with QFont needs a QGuiApplication. It is built before the argument count is
    // checked because it takes Qt's own options, such as -platform, out of argc and argv.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.pdf\n", argv[0]);
        return 2;
    }

    // The list alone decides the document: its order is the page order, and page breaks and the "1
    // / 6" footers follow from its size.
    const QList<Page> pages {
        { "Panduan OVL", { QStringLiteral("Membaca Kitab Suci bersama setiap hari."),
                           QStringLiteral("Panduan langkah demi langkah untuk anggota baru.") } },
        { "1. Masuk", { QStringLiteral("Masuk dengan nomor WhatsApp dan kata sandi Anda."),
                        QStringLiteral("Belum punya akun? Pilih \"Daftar\" di halaman masuk.") } },
        { "2. Bergabung ke grup", { QStringLiteral("Terima undangan di Dashboard,"),
                                    QStringLiteral("atau masukkan kode grup delapan karakter.") } },
        { "3. Membaca hari ini", { QStringLiteral("Buka bacaan hari ini dari halaman grup."),
                                   QStringLiteral("Tekan \"Absen\" setelah selesai membaca.") } },
        { "4. Obrolan grup", { QStringLiteral("Sapa anggota lain, balas, dan beri reaksi."),
                               QStringLiteral("Sebut nama dengan @ untuk menandai teman.") } },
        { "5. Kritik & Saran", { QStringLiteral("Kirim masukan dengan tangkapan layar."),
                                 QStringLiteral("Tim admin akan membalas di percakapan Anda.") } },
    };

    QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
    writer.setPageSize(QPageSize(QPageSize::A5));
    // At 72 dots per inch one painter unit is one point, so the margins and pixel sizes below read
    // as points. It has to be set before the painter begins.
    writer.setResolution(72);
    writer.setTitle(QStringLiteral("Panduan OVL"));
    writer.setCreator(QStringLiteral("Orvelia stand-in"));

    QPainter painter;
    // An output that cannot be opened shows up here and ends with 1, apart from the 2 of wrong
    // usage.
    if (!painter.begin(&writer)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    const QRect area = painter.viewport().adjusted(36, 48, -36, -36);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // Beginning the painter already opened the first page; a break here for index 0 would
        // leave a blank sheet in front.
        if (i > 0)
            writer.newPage();
        const Page &page = pages.at(i);
        painter.fillRect(QRect(0, 0, painter.viewport().width(), 24), QColor(0x1A, 0x2B, 0x4C));
        QFont title(QStringLiteral("DejaVu Serif"));
        title.setPixelSize(26);
        title.setBold(true);
        painter.setFont(title);
        painter.setPen(QColor(0x1A, 0x2B, 0x4C));
        // Moving the bottom edge up by the height less 60 leaves a box 60 units tall. The body
        // starts at 80, which keeps 20 units between them.
        painter.drawText(area.adjusted(0, 0, 0, -area.height() + 60), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf8(page.title));
        QFont body(QStringLiteral("DejaVu Sans"));
        body.setPixelSize(15);
        painter.setFont(body);
        painter.setPen(Qt::black);
        painter.drawText(area.adjusted(0, 80, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         page.lines.join(QStringLiteral("\n\n")));
        painter.setPen(QColor(0xD4, 0xAF, 0x37));
        painter.drawText(area, Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("%1 / %2").arg(i + 1).arg(pages.size()));
    }
    painter.end();
    return 0;
}
