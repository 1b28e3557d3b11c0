// make_layer_guide: lays out the layer-usage guide (a small Markdown subset) as an A4 PDF.
//
// The source knows titles (#), headings (##), paragraphs, bullets (-), tables (| a | b |),
// pictures (![caption](file.png) or file.svg, looked for in the picture folder; #trim after
// the name cuts the picture down to what differs from its corner colour) and page breaks (---).
// Each page must fit: a page that overflows is an error, so the page count stays the one the
// source sets out.
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringList>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Resolution = 300; // dots per inch of the layout
constexpr double MarginMm = 16;

double mm(double v) {
    return v / 25.4 * Resolution;
}

enum class Kind { Title, Heading, Paragraph, Bullet, Table, Picture, PageBreak, Gap };

struct Block {
    Kind kind;
    QStringList cells; // table: one string per row, cells joined by '\t'
    QString text;      // caption for a picture
    QString file;
};

// Joins the source lines into blocks; a blank line ends a paragraph or a table.
QList<Block> parse(const QString& source) {
    QList<Block> blocks;
    const QRegularExpression picture(R"(^!\[(.*)\]\((.*)\)$)");
    const QRegularExpression rule(R"(^\|[-| :]+\|$)");
    for (const QString& raw : source.split('\n')) {
        const QString line = raw.trimmed();
        Block* last = blocks.isEmpty() ? nullptr : &blocks.last();
        if (line.isEmpty()) {
            blocks.append(Block{Kind::Gap, {}, {}, {}});
        } else if (line == "---") {
            blocks.append(Block{Kind::PageBreak, {}, {}, {}});
        } else if (line.startsWith("## ")) {
            blocks.append(Block{Kind::Heading, {}, line.mid(3), {}});
        } else if (line.startsWith("# ")) {
            blocks.append(Block{Kind::Title, {}, line.mid(2), {}});
        } else if (line.startsWith("- ")) {
            blocks.append(Block{Kind::Bullet, {}, line.mid(2), {}});
        } else if (auto m = picture.match(line); m.hasMatch()) {
            blocks.append(Block{Kind::Picture, {}, m.captured(1), m.captured(2)});
        } else if (line.startsWith('|')) {
            if (rule.match(line).hasMatch()) continue;
            QStringList cells = line.mid(1, line.size() - 2).split('|');
            for (QString& c : cells) c = c.trimmed();
            if (!last || last->kind != Kind::Table) blocks.append(Block{Kind::Table, {}, {}, {}});
            blocks.last().cells.append(cells.join('\t'));
        } else if (last && last->kind == Kind::Paragraph) {
            last->text += line;
        } else {
            blocks.append(Block{Kind::Paragraph, {}, line, {}});
        }
    }
    return blocks;
}

class GuideWriter {
  public:
    GuideWriter(QPdfWriter& pdf, QString pictures, QString family)
        : pdf_(pdf), painter_(&pdf), pictures_(std::move(pictures)), family_(std::move(family)) {
        width_ = pdf.width();
        height_ = pdf.height();
    }

    bool write(const QList<Block>& blocks) {
        for (const Block& b : blocks) {
            if (b.kind == Kind::PageBreak) {
                pdf_.newPage();
                ++page_;
                y_ = 0;
                continue;
            }
            if (!place(b)) return false;
        }
        painter_.end();
        return true;
    }

    int pages() const { return page_; }

  private:
    QFont font(double points, bool bold = false) const {
        QFont f(family_);
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    }

    bool place(const Block& b) {
        switch (b.kind) {
        case Kind::Title:
            return text(b.text, font(20, true), 0, mm(6));
        case Kind::Heading:
            return text(b.text, font(13, true), 0, mm(2.5), mm(3));
        case Kind::Paragraph:
            return text(b.text, font(10.5), 0, mm(3));
        case Kind::Bullet:
            return bullet(b.text);
        case Kind::Table:
            return table(b.cells);
        case Kind::Picture:
            return picture(b);
        case Kind::PageBreak:
        case Kind::Gap:
            break;
        }
        return true;
    }

    // Draws wrapped text at the current height; false when the page cannot hold it.
    bool text(const QString& s, const QFont& f, double indent, double after, double before = 0) {
        painter_.setFont(f);
        const QRectF area(indent, y_ + before, width_ - indent, height_);
        const QRectF used = painter_.boundingRect(area, Qt::TextWordWrap, s);
        if (!fits(before + used.height())) return false;
        painter_.drawText(area, Qt::TextWordWrap, s);
        y_ += before + used.height() + after;
        return true;
    }

    bool bullet(const QString& s) {
        painter_.setFont(font(10.5));
        painter_.drawText(QPointF(mm(2), y_ + painter_.fontMetrics().ascent()), "・");
        return text(s, font(10.5), mm(6), mm(1.5));
    }

    bool table(const QStringList& rows) {
        const QFont body = font(9.5), head = font(9.5, true);
        const double pad = mm(1.5), first = width_ * 0.3;
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows[r].split('\t');
            painter_.setFont(r == 0 ? head : body);
            const QRectF c0(pad, 0, first - 2 * pad, height_);
            const QRectF c1(first + pad, 0, width_ - first - 2 * pad, height_);
            const double h0 = painter_.boundingRect(c0, Qt::TextWordWrap, cells.value(0)).height();
            const double h1 = painter_.boundingRect(c1, Qt::TextWordWrap, cells.value(1)).height();
            const double h = std::max(h0, h1) + 2 * pad;
            if (!fits(h)) return false;
            if (r == 0) painter_.fillRect(QRectF(0, y_, width_, h), QColor(225, 232, 242));
            painter_.drawText(c0.translated(0, y_ + pad), Qt::TextWordWrap, cells.value(0));
            painter_.drawText(c1.translated(0, y_ + pad), Qt::TextWordWrap, cells.value(1));
            painter_.setPen(QPen(Qt::black, mm(0.2)));
            painter_.drawRect(QRectF(0, y_, first, h));
            painter_.drawRect(QRectF(first, y_, width_ - first, h));
            y_ += h;
        }
        y_ += mm(4);
        return true;
    }

    // A picture at most the page width wide and 110 mm high, its caption below.
    bool picture(const Block& b) {
        const bool trim = b.file.endsWith("#trim");
        const QString path = pictures_ + "/" + (trim ? b.file.chopped(5) : b.file);
        QImage image = load(path);
        if (trim && !image.isNull()) image = trimmed(image);
        if (image.isNull()) {
            std::fprintf(stderr, "make_layer_guide: cannot read the picture %s\n",
                         qPrintable(path));
            return false;
        }
        const double scale = std::min(width_ / image.width(), mm(110) / image.height());
        const QSizeF size(image.width() * scale, image.height() * scale);
        if (!fits(size.height())) return false;
        const QRectF target(QPointF((width_ - size.width()) / 2, y_), size);
        painter_.drawImage(target, image);
        painter_.setPen(QPen(Qt::black, mm(0.2)));
        painter_.drawRect(target);
        y_ += size.height() + mm(1.5);
        return text(b.text, font(9), 0, mm(5));
    }

    // A vector picture is drawn four times its own size, fine enough for print once placed.
    static QImage load(const QString& path) {
        if (!path.endsWith(".svg")) return QImage(path);
        QSvgRenderer svg(path);
        if (!svg.isValid()) return {};
        QImage image((svg.viewBoxF().size() * 4).toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        svg.render(&p);
        return image;
    }

    // The picture cut to the box of pixels unlike its top left one, with a tenth as margin.
    static QImage trimmed(const QImage& image) {
        const QRgb background = image.pixel(0, 0);
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
        if (box.isEmpty()) return image;
        const int margin = std::max(box.width(), box.height()) / 10;
        return image.copy(box.adjusted(-margin, -margin, margin, margin) & image.rect());
    }

    bool fits(double h) {
        if (y_ + h <= height_) return true;
        std::fprintf(stderr, "make_layer_guide: page %d overflows\n", page_);
        return false;
    }

    QPdfWriter& pdf_;
    QPainter painter_;
    QString pictures_;
    QString family_;
    double width_ = 0, height_ = 0, y_ = 0;
    int page_ = 1;
};

// The IPA Gothic font is what the package depends on; any other Japanese font will do.
QString japaneseFamily() {
    for (const char* name : {"IPAGothic", "IPAPGothic", "Noto Sans CJK JP"})
        if (QFontDatabase::hasFamily(name)) return name;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_layer_guide SOURCE.md PICTURE_FOLDER OUT.pdf\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_layer_guide: cannot read %s\n", argv[1]);
        return 2;
    }
    const QList<Block> blocks = parse(QString::fromUtf8(source.readAll()));

    // Written beside the target and renamed over it once complete.
    const QString out = QString::fromLocal8Bit(argv[3]);
    const QString partial = out + ".part";
    bool written = false;
    {
        QPdfWriter pdf(partial);
        pdf.setTitle("ZORIXのレイヤ用途");
        pdf.setCreator("KESTREL make_layer_guide");
        pdf.setResolution(Resolution);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm),
                                      QPageLayout::Millimeter));
        GuideWriter writer(pdf, QString::fromLocal8Bit(argv[2]), japaneseFamily());
        written = writer.write(blocks);
    }
    if (!written) {
        QFile::remove(partial);
        return 1;
    }
    QFile::remove(out);
    if (!QFile::rename(partial, out)) {
        std::fprintf(stderr, "make_layer_guide: cannot write %s\n", argv[3]);
        return 2;
    }
    return 0;
}
