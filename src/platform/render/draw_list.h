// A frame as the list of SDL drawing operations it is made of, in draw order, each with the screen pixels
// it may touch; and the rectangles in which two such lists can differ, so that only they are redrawn.
#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

namespace hotel {

// One copy of a texture (or a plain fill when `texture` is null) as the renderer made it.
struct DrawnCopy {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    bool hasSrc = false;
    SDL_FRect dst{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
};

// A copy, a fill or triangle geometry (texture: a picture's, or none for plain geometry).
struct DrawOp : DrawnCopy {
    enum class Kind : std::uint8_t { Copy, Fill, Geometry };
    Kind kind = Kind::Copy;
    bool setsScale = true;  // false: the texture keeps its own filter (an atlas page, a text)
    // An upright copy at another size than its source: SDL's software renderer scales a clipped copy from
    // a rounded part of its source, so it draws the same pixels only when it is drawn whole.
    bool scaled = false;
    // A turned picture copied through the turned-picture cache (angle in whole degrees, on whole pixels).
    bool turned = false;
    // A scaled picture that may be copied through the same cache, which gives the same pixels.
    bool scaledPicture = false;
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // Geometry, in the list's arrays
    SDL_Rect bounds{};  // every pixel the operation may change
    // Where known, rectangles inside the bounds that hold every pixel it changes (a turned lamp's cord and
    // shade, not the clear corners between them), in the list's array; none: all of the bounds.
    int firstPiece = 0, pieceCount = 0;
};

class DrawList {
public:
    void clear();
    void add(DrawOp op);  // its bounds are worked out here
    // The same, with the rectangles that hold every pixel it changes (see DrawOp::firstPiece).
    void add(DrawOp op, const std::vector<SDL_Rect>& pieces);
    // Geometry: the vertices and indices go with the operation.
    void addGeometry(DrawOp op, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);
    // Operations [first, end) of another list, as they were.
    void append(const DrawList& from, std::size_t first, std::size_t end);

    const std::vector<DrawOp>& ops() const { return ops_; }
    const SDL_Vertex* vertices(const DrawOp& op) const { return vertices_.data() + op.firstVertex; }
    const int* indices(const DrawOp& op) const { return indices_.data() + op.firstIndex; }
    const SDL_Rect* pieces(const DrawOp& op) const { return pieces_.data() + op.firstPiece; }
    // Whether `a` of this list and `b` of `other` draw the same pixels with SDL's software renderer (which
    // draws upright copies and fills at whole pixels).
    bool same(const DrawOp& a, const DrawList& other, const DrawOp& b) const;

    // Where `now` can differ from `before` when both are drawn over the same picture: the bounds of what
    // one has and the other has not, matched in draw order, merged into a few rectangles inside `area`,
    // each holding whole every scaled copy of `now` that it reaches.
    static std::vector<SDL_Rect> changes(const DrawList& before, const DrawList& now, const SDL_Rect& area);

private:
    std::vector<DrawOp> ops_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Rect> pieces_;
};

// Merges rectangles that overlap or nearly touch, where their union is not much more than their parts,
// until few are left; empty ones are dropped.
std::vector<SDL_Rect> mergeRects(std::vector<SDL_Rect> rects);
long long areaOf(const std::vector<SDL_Rect>& rects);

}  // namespace hotel
