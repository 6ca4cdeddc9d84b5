// The draw list: bounds of each operation, matching two lists in draw order, and merging what differs.
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hotel {

namespace {
// Filtering and rounding reach a pixel beyond a copy's rectangle; a rotated copy's edges a little more.
constexpr float kMargin = 2;
// Matching looks this far ahead for an operation that went or came (an item lifted to the top of the order).
constexpr std::size_t kLookAhead = 24;
// Rectangles this close are drawn as one: a union costs little more than two clipped passes.
constexpr int kNear = 16;
constexpr long long kMostAdded = 2 * kNear * kNear;
constexpr std::size_t kMostRects = 24;

SDL_Rect around(float x0, float y0, float x1, float y1) {
    const int l = static_cast<int>(std::floor(x0 - kMargin)), t = static_cast<int>(std::floor(y0 - kMargin));
    const int r = static_cast<int>(std::ceil(x1 + kMargin)), b = static_cast<int>(std::ceil(y1 + kMargin));
    return {l, t, r - l, b - t};
}

long long area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// The pixels a union of two rectangles holds that neither does.
long long added(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both{};
    if (SDL_IntersectRect(&a, &b, &both) == SDL_FALSE) both = {};
    return area(unite(a, b)) - (area(a) + area(b) - area(both));
}

// Two rectangles close enough to draw as one: a union costs little more than two clipped passes, as long as
// it adds little that neither holds (not the clear space beside a turned lamp's cord, above its shade).
bool near(const SDL_Rect& a, const SDL_Rect& b) {
    const SDL_Rect grown{a.x - kNear, a.y - kNear, a.w + 2 * kNear, a.h + 2 * kNear};
    return SDL_HasIntersection(&grown, &b) == SDL_TRUE && added(a, b) <= kMostAdded;
}

bool sameRect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// SDL's software renderer draws an upright copy and a fill at the whole pixels their rectangle truncates
// to, so two that truncate alike draw alike (a pulsing arrow's fractions change every frame, its pixels
// not). A turned copy is turned about the middle of its exact rectangle.
bool sameDrawnRect(const DrawOp& a, const DrawOp& b) {
    const bool whole = a.kind == DrawOp::Kind::Fill || (a.kind == DrawOp::Kind::Copy && a.angle == 0 && b.angle == 0 &&
                                                        a.flip == SDL_FLIP_NONE);
    if (!whole) return sameRect(a.dst, b.dst);
    auto pixel = [](float v) { return static_cast<int>(v); };
    return pixel(a.dst.x) == pixel(b.dst.x) && pixel(a.dst.y) == pixel(b.dst.y) && pixel(a.dst.w) == pixel(b.dst.w) &&
           pixel(a.dst.h) == pixel(b.dst.h);
}
bool sameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

void DrawList::clear() {
    ops_.clear();
    vertices_.clear();
    indices_.clear();
    pieces_.clear();
}

void DrawList::add(DrawOp op, const std::vector<SDL_Rect>& pieces) {
    op.firstPiece = static_cast<int>(pieces_.size());
    op.pieceCount = static_cast<int>(pieces.size());
    pieces_.insert(pieces_.end(), pieces.begin(), pieces.end());
    add(op);
}

void DrawList::add(DrawOp op) {
    const SDL_FRect& d = op.dst;
    if (op.angle == 0) {
        op.bounds = around(d.x, d.y, d.x + d.w, d.y + d.h);
    } else {
        // SDL turns the copy clockwise about the middle of its rectangle.
        const float cx = d.x + d.w / 2, cy = d.y + d.h / 2;
        const double rad = op.angle * M_PI / 180.0;
        const float c = static_cast<float>(std::abs(std::cos(rad))), s = static_cast<float>(std::abs(std::sin(rad)));
        const float hw = (d.w * c + d.h * s) / 2, hh = (d.w * s + d.h * c) / 2;
        op.bounds = around(cx - hw, cy - hh, cx + hw, cy + hh);
    }
    ops_.push_back(op);
}

void DrawList::addGeometry(DrawOp op, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
    op.kind = DrawOp::Kind::Geometry;
    op.firstVertex = static_cast<int>(vertices_.size());
    op.vertexCount = static_cast<int>(vertices.size());
    op.firstIndex = static_cast<int>(indices_.size());
    op.indexCount = static_cast<int>(indices.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const SDL_FPoint p = vertices[i].position;
        x0 = i == 0 ? p.x : std::min(x0, p.x);
        y0 = i == 0 ? p.y : std::min(y0, p.y);
        x1 = i == 0 ? p.x : std::max(x1, p.x);
        y1 = i == 0 ? p.y : std::max(y1, p.y);
    }
    op.bounds = around(x0, y0, x1, y1);
    ops_.push_back(op);
}

void DrawList::append(const DrawList& from, std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
        DrawOp op = from.ops_[i];
        if (op.kind == DrawOp::Kind::Geometry) {
            const auto v = from.vertices_.begin() + op.firstVertex;
            const auto x = from.indices_.begin() + op.firstIndex;
            op.firstVertex = static_cast<int>(vertices_.size());
            op.firstIndex = static_cast<int>(indices_.size());
            vertices_.insert(vertices_.end(), v, v + op.vertexCount);
            indices_.insert(indices_.end(), x, x + op.indexCount);
        }
        if (op.pieceCount > 0) {
            const auto p = from.pieces_.begin() + op.firstPiece;
            op.firstPiece = static_cast<int>(pieces_.size());
            pieces_.insert(pieces_.end(), p, p + op.pieceCount);
        }
        ops_.push_back(op);
    }
}

bool DrawList::same(const DrawOp& a, const DrawList& other, const DrawOp& b) const {
    if (a.kind != b.kind || a.texture != b.texture || a.hasSrc != b.hasSrc || !sameDrawnRect(a, b) ||
        a.angle != b.angle || a.flip != b.flip || !sameColor(a.color, b.color) || a.blend != b.blend ||
        a.scale != b.scale || a.setsScale != b.setsScale || a.turned != b.turned)
        return false;
    if (a.hasSrc && (a.src.x != b.src.x || a.src.y != b.src.y || a.src.w != b.src.w || a.src.h != b.src.h)) return false;
    if (a.kind != DrawOp::Kind::Geometry) return true;
    return a.vertexCount == b.vertexCount && a.indexCount == b.indexCount &&
           std::memcmp(vertices(a), other.vertices(b), sizeof(SDL_Vertex) * static_cast<std::size_t>(a.vertexCount)) == 0 &&
           std::memcmp(indices(a), other.indices(b), sizeof(int) * static_cast<std::size_t>(a.indexCount)) == 0;
}

// Operations matched in order, equal and in the same order, draw the same pixels wherever no unmatched one
// reaches: the pixels outside the unmatched bounds see the same operations one after the other.
std::vector<SDL_Rect> DrawList::changes(const DrawList& before, const DrawList& now, const SDL_Rect& area) {
    const auto& a = before.ops_;
    const auto& b = now.ops_;
    std::vector<SDL_Rect> out;
    const auto touched = [&out](const DrawList& list, const DrawOp& op) {
        if (op.pieceCount == 0) out.push_back(op.bounds);
        else out.insert(out.end(), list.pieces(op), list.pieces(op) + op.pieceCount);
    };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (before.same(a[i], now, b[j])) {
            ++i;
            ++j;
            continue;
        }
        std::size_t gone = 0, came = 0;
        for (std::size_t k = 1; k <= kLookAhead && !gone && i + k < a.size(); ++k)
            if (before.same(a[i + k], now, b[j])) gone = k;
        for (std::size_t k = 1; k <= kLookAhead && !came && j + k < b.size(); ++k)
            if (before.same(a[i], now, b[j + k])) came = k;
        if (gone && (!came || gone <= came)) {
            for (std::size_t k = 0; k < gone; ++k) touched(before, a[i + k]);
            i += gone;
        } else if (came) {
            for (std::size_t k = 0; k < came; ++k) touched(now, b[j + k]);
            j += came;
        } else {
            touched(before, a[i++]);
            touched(now, b[j++]);
        }
    }
    for (; i < a.size(); ++i) touched(before, a[i]);
    for (; j < b.size(); ++j) touched(now, b[j]);
    for (SDL_Rect& r : out)
        if (SDL_IntersectRect(&r, &area, &r) == SDL_FALSE) r = {};
    out = mergeRects(std::move(out));
    for (bool grown = true; grown;) {
        grown = false;
        for (SDL_Rect& r : out)
            for (const DrawOp& op : b) {
                SDL_Rect part;
                if (!op.scaled || !SDL_IntersectRect(&op.bounds, &area, &part) || !SDL_HasIntersection(&part, &r)) continue;
                const SDL_Rect u = unite(r, part);
                if (SDL_RectEquals(&u, &r)) continue;
                r = u;
                grown = true;
            }
        if (grown) out = mergeRects(std::move(out));
    }
    return out;
}

std::vector<SDL_Rect> mergeRects(std::vector<SDL_Rect> rects) {
    std::erase_if(rects, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
    const auto merge = [&rects](std::size_t x, std::size_t y) {
        rects[x] = unite(rects[x], rects[y]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(y));
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t x = 0; x < rects.size() && !merged; ++x)
            for (std::size_t y = x + 1; y < rects.size(); ++y)
                if (near(rects[x], rects[y])) {
                    merge(x, y);
                    merged = true;
                    break;
                }
    }
    // Too many left: the two whose union adds least, again and again.
    while (rects.size() > kMostRects) {
        std::size_t bestX = 0, bestY = 1;
        long long least = -1;
        for (std::size_t x = 0; x < rects.size(); ++x)
            for (std::size_t y = x + 1; y < rects.size(); ++y)
                if (const long long more = added(rects[x], rects[y]); least < 0 || more < least) {
                    least = more;
                    bestX = x;
                    bestY = y;
                }
        merge(bestX, bestY);
    }
    return rects;
}

long long areaOf(const std::vector<SDL_Rect>& rects) {
    long long sum = 0;
    for (const SDL_Rect& r : rects) sum += area(r);
    return sum;
}

}  // namespace hotel
