// make_layer_guide: lays out the layer-usage guide (a small Markdown subset) as an A4 PDF.
//
// The source knows titles (#), headings (##), paragraphs, bullets (-), tables (| a | b |),
// pictures (![caption](file.png) or file.svg, looked for in the picture folder; #trim after
// the name cuts the picture down to what differs from its corner colour; several on one line
// stand side by side) and page breaks (---).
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

enum class Kind { Title, Heading, Paragraph, Bullet, Table, Picture, PictureRow, PageBreak, Gap };

struct Block {
    Kind kind;
    QStringList cells; // table: one string per row, cells joined by '\t'; a row's captions
    QString text;      // caption for a picture
    QString file;
    QStringList files; // a row's pictures
};

// A line of two or more pictures, each "![caption](file)", apart by spaces.
bool parsePictureRow(const QString& line, Block& row) {
    static const QRegularExpression one(R"(!\[([^\]]*)\]\(([^)]*)\)\s*)");
    qsizetype at = 0;
    row = Block{Kind::PictureRow, {}, {}, {}, {}};
    for (auto m = one.match(line, at, QRegularExpression::NormalMatch,
                            QRegularExpression::AnchorAtOffsetMatchOption);
         m.hasMatch(); m = one.match(line, at, QRegularExpression::NormalMatch,
                                     QRegularExpression::AnchorAtOffsetMatchOption)) {
        row.cells.append(m.captured(1));
        row.files.append(m.captured(2));
        at = m.capturedEnd();
    }
    return at == line.size() && row.files.size() > 1;
}

// Joins the source lines into blocks; a blank line ends a paragraph or a table.
QList<Block> parse(const QString& source) {
    QList<Block> blocks;
    const QRegularExpression picture(R"(^!\[(.*)\]\((.*)\)$)");
    const QRegularExpression rule(R"(^\|[-| :]+\|$)");
    for (const QString& raw : source.split('\n')) {
        const QString line = raw.trimmed();
        Block* last = blocks.isEmpty() ? nullptr : &blocks.last();
        if (line.isEmpty()) {
            blocks.append(Block{Kind::Gap, {}, {}, {}, {}});
        } else if (line == "---") {
            blocks.append(Block{Kind::PageBreak, {}, {}, {}, {}});
        } else if (line.startsWith("## ")) {
            blocks.append(Block{Kind::Heading, {}, line.mid(3), {}, {}});
        } else if (line.startsWith("# ")) {
            blocks.append(Block{Kind::Title, {}, line.mid(2), {}, {}});
        } else if (line.startsWith("- ")) {
            blocks.append(Block{Kind::Bullet, {}, line.mid(2), {}, {}});
        } else if (Block row; parsePictureRow(line, row)) {
            blocks.append(row);
        } else if (auto m = picture.match(line); m.hasMatch()) {
            blocks.append(Block{Kind::Picture, {}, m.captured(1), m.captured(2), {}});
        } else if (line.startsWith('|')) {
            if (rule.match(line).hasMatch()) continue;
            QStringList cells = line.mid(1, line.size() - 2).split('|');
            for (QString& c : cells) c = c.trimmed();
            if (!last || last->kind != Kind::Table)
                blocks.append(Block{Kind::Table, {}, {}, {}, {}});
            blocks.last().cells.append(cells.join('\t'));
        } else if (last && last->kind == Kind::Paragraph) {
            last->text += line;
        } else {
            blocks.append(Block{Kind::Paragraph, {}, line, {}, {}});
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
        case Kind::PictureRow:
            return pictureRow(b);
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

    // Column edges: the first column takes 30 % of two and 22 % of more, the rest share
    // what is left; the widest row sets how many there are.
    QList<double> columnEdges(const QStringList& rows) const {
        qsizetype columns = 2;
        for (const QString& row : rows) columns = std::max(columns, row.count('\t') + 1);
        const double first = width_ * (columns == 2 ? 0.3 : 0.22);
        QList<double> edges{0, first};
        for (qsizetype c = 1; c < columns; ++c)
            edges.append(first + (width_ - first) * c / (columns - 1));
        return edges;
    }

    bool table(const QStringList& rows) {
        const QFont body = font(9.5), head = font(9.5, true);
        const double pad = mm(1.5);
        const QList<double> edges = columnEdges(rows);
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows[r].split('\t');
            painter_.setFont(r == 0 ? head : body);
            QList<QRectF> areas;
            double h = 0;
            for (qsizetype c = 0; c + 1 < edges.size(); ++c) {
                areas.append(QRectF(edges[c] + pad, 0, edges[c + 1] - edges[c] - 2 * pad, height_));
                h = std::max(
                    h,
                    painter_.boundingRect(areas.last(), Qt::TextWordWrap, cells.value(c)).height());
            }
            h += 2 * pad;
            if (!fits(h)) return false;
            if (r == 0) painter_.fillRect(QRectF(0, y_, width_, h), QColor(225, 232, 242));
            painter_.setPen(QPen(Qt::black, mm(0.2)));
            for (qsizetype c = 0; c < areas.size(); ++c) {
                painter_.drawText(areas[c].translated(0, y_ + pad), Qt::TextWordWrap,
                                  cells.value(c));
                painter_.drawRect(QRectF(edges[c], y_, edges[c + 1] - edges[c], h));
            }
            y_ += h;
        }
        y_ += mm(4);
        return true;
    }

    // A picture at most the page width wide and 110 mm high, its caption below.
    bool picture(const Block& b) {
        const QImage image = loadNamed(b.file);
        if (image.isNull()) return false;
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

    // Pictures side by side in equal columns, each at most 70 mm high, their captions below.
    bool pictureRow(const Block& b) {
        const double gap = mm(4), column = (width_ - gap * (b.files.size() - 1)) / b.files.size();
        QList<QImage> images;
        double tallest = 0;
        for (const QString& file : b.files) {
            images.append(loadNamed(file, /*enlarge=*/2));
            if (images.last().isNull()) return false;
            const double scale =
                std::min(column / images.last().width(), mm(70) / images.last().height());
            tallest = std::max(tallest, images.last().height() * scale);
        }
        painter_.setFont(font(9));
        double captions = 0;
        for (const QString& caption : b.cells)
            captions = std::max(
                captions,
                painter_.boundingRect(QRectF(0, 0, column, height_), Qt::TextWordWrap, caption)
                    .height());
        if (!fits(tallest + mm(1.5) + captions)) return false;
        for (int i = 0; i < images.size(); ++i) {
            const QImage& image = images[i];
            const double scale = std::min(column / image.width(), mm(70) / image.height());
            const QSizeF size(image.width() * scale, image.height() * scale);
            const double left = i * (column + gap);
            const QRectF target(QPointF(left + (column - size.width()) / 2, y_), size);
            painter_.drawImage(target, image);
            painter_.setPen(QPen(Qt::black, mm(0.2)));
            painter_.drawRect(target);
            painter_.drawText(QRectF(left, y_ + tallest + mm(1.5), column, captions),
                              Qt::TextWordWrap | Qt::AlignHCenter, b.cells.value(i));
        }
        y_ += tallest + mm(1.5) + captions + mm(5);
        return true;
    }

    // A picture named in the source: found in the picture folder, trimmed when it asks.
    QImage loadNamed(const QString& file, int enlarge = 4) const {
        const bool trim = file.endsWith("#trim");
        const QString path = pictures_ + "/" + (trim ? file.chopped(5) : file);
        QImage image = load(path, enlarge);
        if (trim && !image.isNull()) image = trimmed(image);
        if (image.isNull())
            std::fprintf(stderr, "make_layer_guide: cannot read the picture %s\n",
                         qPrintable(path));
        return image;
    }

    // A vector picture is drawn `enlarge` times its own size: four is fine enough for print
    // across the page, two for a picture in a row, at half the width or less.
    static QImage load(const QString& path, int enlarge) {
        if (!path.endsWith(".svg")) return QImage(path);
        QSvgRenderer svg(path);
        if (!svg.isValid()) return {};
        QImage image((svg.viewBoxF().size() * enlarge).toSize(), QImage::Format_RGB32);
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
