// Redrawing the preview: the result lines, the drawing in its layer states, or a message.
#include "display/display_pipeline.h"

#include "display/arc_renderer.h"
#include "display/fit_view.h"
#include "display/layer_shows.h"
#include "display/line_renderer.h"
#include "display/text_renderer.h"
#include "drawing/constants.h"
#include "drawing/jwc_format.h"
#include "drawing/leading_number.h"
#include "messages/catalogue.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace kestrel {

namespace {

// The width of the view a rejected file is shown in.
constexpr float RejectedWidth = 518;
constexpr int GreyColour = 1;

// A sheet width of 0, below 0 or no number at all cannot be shown; such a drawing is drawn
// in the view a rejected file gets.
float sheetWidth(const DrawingTables& t) {
    float w = 0;
    if (!parseLeadingNumber(t.HeaderLines[jwc::SheetWidthField], w) || !(w > 0))
        return RejectedWidth;
    return w;
}

void setView(ViewState& v, Surface& s) {
    const float aspect = viewAspect(v);
    if (v.ZoomState == ZoomStep::Idle) {
        v.SheetHeight = v.SheetWidth * aspect;
        s.setWindow(0, -v.SheetHeight, v.SheetWidth, 0);
        v.ViewX1 = 0, v.ViewY1 = -v.SheetHeight, v.ViewX2 = v.SheetWidth, v.ViewY2 = 0;
        return;
    }
    if (v.ViewX1 > v.ViewX2) std::swap(v.ViewX1, v.ViewX2);
    if (v.ViewY1 > v.ViewY2) std::swap(v.ViewY1, v.ViewY2);
    const float w = v.ViewX2 - v.ViewX1;
    // The box's own height plays no part: the preview's ratio gives it from the width.
    if (w > 0) s.setWindow(v.ViewX1, v.ViewY2 - w * aspect, v.ViewX2, v.ViewY2);
}

void drawResult(const Workspace& ws, Surface& s) {
    const ModelTables& m = ws.model;
    if (m.Line3DLast == -1) return;
    const int count = std::clamp(m.PerspLineCount, 0, ResultCapacity);
    for (int i = 0; i < count; ++i) {
        const LineRecord& l = m.PerspLineTable[i];
        DRAWSEN(s, ws.view, l.x1, l.y1, l.x2, l.y2, penColour(l.pen), l.lineType,
                ws.view.PixelPair);
    }
}

// The messages in the drawing's own encoding, converted once.
const std::string& notJwcText() {
    static const std::string text = utf8ToSjis(NotJwcText);
    return text;
}

const std::array<std::string, 5>& overflowTexts() {
    static const std::array<std::string, 5> texts = {
        utf8ToSjis(OverflowTexts[0]), utf8ToSjis(OverflowTexts[1]), utf8ToSjis(OverflowTexts[2]),
        utf8ToSjis(OverflowTexts[3]), utf8ToSjis(OverflowTexts[4])};
    return texts;
}

// Messages are placed from the full view's height even in a zoomed view, so that zooming
// into a message shows it where it stood.
// A JWW drawing that cannot be read says why instead.
void drawNotJwc(const DrawingTables& t, const ViewState& v, Surface& s) {
    const std::string text = t.ReadProblem.empty() ? notJwcText() : utf8ToSjis(t.ReadProblem);
    s.text(text, 150, -(v.SheetWidth * viewAspect(v)) / 2, 0, 15);
}

void drawOverflow(const DrawingTables& t, const ViewState& v, Surface& s) {
    static constexpr std::array<float, 5> rows = {50, 100, 125, 150, 175};
    const auto& texts = overflowTexts();
    const float height = v.SheetWidth * viewAspect(v);
    s.text(texts[0], 150, rows[0] - height, 0, 15);
    // Header fields 2-5 hold the four counts as read from the file.
    for (int i = 1; i < 5; ++i)
        s.text(texts[i] + t.HeaderLines[i + 1], 150, rows[i] - height, 0, 13);
}

// Each kind is drawn in two passes over its table, greyed elements first, so that coloured
// ones lie over them.
template <class Table, class Draw>
void drawKind(const Table& table, int last, const LayerShows& shows, Draw draw) {
    const int end = std::min(last, static_cast<int>(table.size()) - 1);
    for (const Shown pass : {greyed, coloured})
        for (int i = 0; i <= end; ++i)
            if (shows[table[i].layer] == pass) draw(i, pass == greyed);
}

const TextStyle& styleOf(const DrawingTables& t, int style) {
    static const TextStyle none{};
    return style >= 0 && style < static_cast<int>(t.TextStyleTable.size()) ? t.TextStyleTable[style]
                                                                           : none;
}

void drawDrawing(Workspace& ws, Surface& s) {
    const DrawingTables& t = ws.drawing;
    const ViewState& v = ws.view;
    const float pp = v.PixelPair;
    const LayerShows shows = layerShows(t);
    drawKind(t.LineTable, t.LineLast, shows, [&](int i, bool grey) {
        const LineRecord& l = t.LineTable[i];
        const int colour = grey ? GreyColour : penColour(l.pen);
        DRAWSEN(s, v, l.x1, l.y1, l.x2, l.y2, colour, l.lineType, pp);
    });
    drawKind(t.ArcTable, t.ArcLast, shows, [&](int i, bool grey) {
        const ArcRecord& a = t.ArcTable[i];
        const float colour = grey ? GreyColour : penColour(a.pen);
        DRAWEN(s, v, a.cx, a.cy, a.radius, a.flatness, static_cast<float>(a.startAngle) / 65536,
               static_cast<float>(a.endAngle) / 65536, static_cast<float>(a.tilt) / 65536, colour,
               a.lineType, pp);
    });
    drawKind(t.TextTable, t.TextLast, shows, [&](int i, bool grey) {
        const TextRecord& x = t.TextTable[i];
        const TextStyle& style = styleOf(t, x.style);
        const float colour = grey ? GreyColour : penColour(style.attr1);
        DRAWMOJI(s, ws.glyphs, x.x1, x.y1, x.x2, x.y2, static_cast<float>(style.attr3) / 10, colour,
                 t.TextStrings[i], (x.flags & 16) != 0, (x.flags & 32) != 0, pp);
    });
    drawKind(t.PointTable, t.PointLast, shows, [&](int i, bool grey) {
        const PointRecord& p = t.PointTable[i];
        s.dot(p.x, -p.y, pp, grey ? GreyColour : penColour(p.pen));
    });
}

} // namespace

bool layerDrawn(const DrawingTables& t, int code) {
    return layerShown(t, code) != hidden;
}

void DISPGRAPH(Workspace& ws, Surface& s, std::int16_t FileVariant, bool overflow) {
    ViewState& v = ws.view;
    const bool notJwc = static_cast<JwcVariant>(FileVariant) == JwcVariant::NotJwc;
    const bool rejected = notJwc || overflow;
    v.SheetWidth = rejected ? RejectedWidth : sheetWidth(ws.drawing);
    setView(v, s);
    s.setViewport(0, 0, v.SurfaceWidth, v.SurfaceHeight);
    s.setBackground(0);
    s.clear();
    v.PixelPair = s.deviceToWorldX(2) - s.deviceToWorldX(0);
    if (v.ResultShown == 1) return drawResult(ws, s);
    if (notJwc) return drawNotJwc(ws.drawing, v, s);
    if (overflow) return drawOverflow(ws.drawing, v, s);
    // The command line reads a drawing onto a blank preview before printing it.
    if (s.keepsDrawing()) drawDrawing(ws, s);
}

} // namespace kestrel
