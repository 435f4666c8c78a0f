// Drawing calls of the render module: logical coordinates are scaled to
// output pixels and handed to the back end; what lies outside is not drawn.
#include <SDL.h>

#include "render/SDL_Renderer.h"
#include "render/SDL_Texture.h"

namespace {

bool IsScaled(const SDL_Renderer* renderer)
{
    return renderer->scale.x != 1.0f || renderer->scale.y != 1.0f;
}

// The logical viewport's size, placed at (0, 0).
SDL_Rect LogicalArea(SDL_Renderer* renderer)
{
    SDL_Rect area;
    SDL_RenderGetViewport(renderer, &area);
    area.x = area.y = 0;
    return area;
}

SDL_FRect ScaleRect(const SDL_Renderer* renderer, const SDL_Rect& r)
{
    const float sx = renderer->scale.x, sy = renderer->scale.y;
    return SDL_FRect{r.x * sx, r.y * sy, r.w * sx, r.h * sy};
}

// While scaled, each point is filled as a rectangle of one scaled pixel.
int RenderDrawPointsWithRects(SDL_Renderer* renderer, const SDL_Point* points, int count)
{
    auto* frects = static_cast<SDL_FRect*>(SDL_malloc(sizeof(SDL_FRect) * (size_t)count));
    if (!frects) return SDL_OutOfMemory();
    const float sx = renderer->scale.x, sy = renderer->scale.y;
    for (int i = 0; i < count; ++i) frects[i] = SDL_FRect{points[i].x * sx, points[i].y * sy, sx, sy};
    const int status = renderer->RenderFillRects(renderer, frects, count);
    SDL_free(frects);
    return status;
}

// While scaled, level and upright segments are filled as bars one scaled
// pixel wide that include both ends; slanted ones stay GL lines.
int RenderDrawLinesWithRects(SDL_Renderer* renderer, const SDL_Point* points, int count)
{
    auto* frects = static_cast<SDL_FRect*>(SDL_malloc(sizeof(SDL_FRect) * (size_t)(count - 1)));
    if (!frects) return SDL_OutOfMemory();
    const float sx = renderer->scale.x, sy = renderer->scale.y;
    int nrects = 0, status = 0;
    for (int i = 0; i < count - 1; ++i) {
        const SDL_Point& p = points[i];
        const SDL_Point& q = points[i + 1];
        if (p.x == q.x) {
            const int miny = SDL_min(p.y, q.y), maxy = SDL_max(p.y, q.y);
            frects[nrects++] = SDL_FRect{p.x * sx, miny * sy, sx, (maxy - miny + 1) * sy};
        } else if (p.y == q.y) {
            const int minx = SDL_min(p.x, q.x), maxx = SDL_max(p.x, q.x);
            frects[nrects++] = SDL_FRect{minx * sx, p.y * sy, (maxx - minx + 1) * sx, sy};
        } else {
            const SDL_FPoint ends[2] = {{p.x * sx, p.y * sy}, {q.x * sx, q.y * sy}};
            status += renderer->RenderDrawLines(renderer, ends, 2);
        }
    }
    status += renderer->RenderFillRects(renderer, frects, nrects);
    SDL_free(frects);
    return status < 0 ? -1 : status;
}

// The points scaled into a temporary float array for a points or lines slot.
int RenderScaledPoints(SDL_Renderer* renderer, const SDL_Point* points, int count,
                       int (*slot)(SDL_Renderer*, const SDL_FPoint*, int))
{
    auto* fpoints = static_cast<SDL_FPoint*>(SDL_malloc(sizeof(SDL_FPoint) * (size_t)count));
    if (!fpoints) return SDL_OutOfMemory();
    for (int i = 0; i < count; ++i)
        fpoints[i] = SDL_FPoint{points[i].x * renderer->scale.x, points[i].y * renderer->scale.y};
    const int status = slot(renderer, fpoints, count);
    SDL_free(fpoints);
    return status;
}

// The texture's bounds cut by the source rectangle; false when nothing is left.
bool SourceArea(const SDL_Texture* texture, const SDL_Rect* srcrect, SDL_Rect* area)
{
    *area = SDL_Rect{0, 0, texture->w, texture->h};
    return !srcrect || SDL_IntersectRect(srcrect, area, area);
}

// The part of a that lies inside b, with the far edges summed in 64 bits so
// that rectangles reaching past the int range (an extreme scale) cut cleanly;
// false when nothing is left.
bool IntersectWide(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect* out)
{
    const Sint64 x0 = SDL_max(a.x, b.x), y0 = SDL_max(a.y, b.y);
    const Sint64 x1 = SDL_min(Sint64(a.x) + a.w, Sint64(b.x) + b.w);
    const Sint64 y1 = SDL_min(Sint64(a.y) + a.h, Sint64(b.y) + b.h);
    if (x1 <= x0 || y1 <= y0) return false;
    *out = SDL_Rect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    return true;
}

}  // namespace

int SDL_RenderDrawPoint(SDL_Renderer* renderer, int x, int y)
{
    const SDL_Point point = {x, y};
    return SDL_RenderDrawPoints(renderer, &point, 1);
}

int SDL_RenderDrawPoints(SDL_Renderer* renderer, const SDL_Point* points, int count)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (!points) return SDL_SetError("SDL_RenderDrawPoints(): Passed NULL points");
    if (count < 1 || renderer->hidden) return 0;
    if (IsScaled(renderer)) return RenderDrawPointsWithRects(renderer, points, count);
    return RenderScaledPoints(renderer, points, count, renderer->RenderDrawPoints);
}

int SDL_RenderDrawLine(SDL_Renderer* renderer, int x1, int y1, int x2, int y2)
{
    const SDL_Point points[2] = {{x1, y1}, {x2, y2}};
    return SDL_RenderDrawLines(renderer, points, 2);
}

int SDL_RenderDrawLines(SDL_Renderer* renderer, const SDL_Point* points, int count)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (!points) return SDL_SetError("SDL_RenderDrawLines(): Passed NULL points");
    if (count < 2 || renderer->hidden) return 0;
    if (IsScaled(renderer)) return RenderDrawLinesWithRects(renderer, points, count);
    return RenderScaledPoints(renderer, points, count, renderer->RenderDrawLines);
}

int SDL_RenderDrawRect(SDL_Renderer* renderer, const SDL_Rect* rect)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    SDL_Rect full;
    if (!rect) {
        full = LogicalArea(renderer);
        rect = &full;
    }
    const int right = rect->x + rect->w - 1, bottom = rect->y + rect->h - 1;
    const SDL_Point points[5] = {
        {rect->x, rect->y}, {right, rect->y}, {right, bottom}, {rect->x, bottom}, {rect->x, rect->y}};
    return SDL_RenderDrawLines(renderer, points, 5);
}

int SDL_RenderDrawRects(SDL_Renderer* renderer, const SDL_Rect* rects, int count)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (!rects) return SDL_SetError("SDL_RenderDrawRects(): Passed NULL rects");
    if (count < 1 || renderer->hidden) return 0;
    for (int i = 0; i < count; ++i)
        if (SDL_RenderDrawRect(renderer, &rects[i]) < 0) return -1;
    return 0;
}

int SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    SDL_Rect full;
    if (!rect) {
        full = LogicalArea(renderer);
        rect = &full;
    }
    return SDL_RenderFillRects(renderer, rect, 1);
}

int SDL_RenderFillRects(SDL_Renderer* renderer, const SDL_Rect* rects, int count)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (!rects) return SDL_SetError("SDL_RenderFillRects(): Passed NULL rects");
    if (count < 1 || renderer->hidden) return 0;
    auto* frects = static_cast<SDL_FRect*>(SDL_malloc(sizeof(SDL_FRect) * (size_t)count));
    if (!frects) return SDL_OutOfMemory();
    for (int i = 0; i < count; ++i) frects[i] = ScaleRect(renderer, rects[i]);
    const int status = renderer->RenderFillRects(renderer, frects, count);
    SDL_free(frects);
    return status;
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                   const SDL_Rect* dstrect)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    CHECK_TEXTURE_MAGIC(texture, -1);
    SDL_Rect src;
    if (!SourceArea(texture, srcrect, &src)) return 0;
    // The destination is only tested against the logical viewport, never cut:
    // GL's viewport clips the pixels, and a cut source stretches over all of it.
    SDL_Rect dst = LogicalArea(renderer);
    if (dstrect) {
        if (!SDL_HasIntersection(dstrect, &dst)) return 0;
        dst = *dstrect;
    }
    if (texture->native) texture = texture->native;
    if (renderer->hidden) return 0;
    const SDL_FRect fdst = ScaleRect(renderer, dst);
    return renderer->RenderCopy(renderer, texture, &src, &fdst);
}

int SDL_RenderCopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                     const SDL_Rect* dstrect, const double angle, const SDL_Point* center,
                     const SDL_RendererFlip flip)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    CHECK_TEXTURE_MAGIC(texture, -1);
    if (!renderer->RenderCopyEx) return SDL_SetError("Renderer does not support RenderCopyEx");
    SDL_Rect src;
    if (!SourceArea(texture, srcrect, &src)) return 0;
    const SDL_Rect dst = dstrect ? *dstrect : LogicalArea(renderer);
    if (texture->native) texture = texture->native;
    const SDL_Point c = center ? *center : SDL_Point{dst.w / 2, dst.h / 2};
    const SDL_FRect fdst = ScaleRect(renderer, dst);
    const SDL_FPoint fcenter = {c.x * renderer->scale.x, c.y * renderer->scale.y};
    return renderer->RenderCopyEx(renderer, texture, &src, &fdst, angle, &fcenter, flip);
}

int SDL_RenderReadPixels(SDL_Renderer* renderer, const SDL_Rect* rect, Uint32 format,
                         void* pixels, int pitch)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (!renderer->RenderReadPixels) return SDL_Unsupported();
    if (!format) format = SDL_GetWindowPixelFormat(renderer->window);
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer, &outW, &outH) < 0) return -1;
    // The caller's buffer begins at the given rectangle, or at the viewport;
    // only what also lies in the viewport and in the output is read.
    const SDL_Rect origin = rect ? *rect : renderer->viewport;
    const SDL_Rect output = {0, 0, outW, outH};
    SDL_Rect area;
    if (!IntersectWide(origin, renderer->viewport, &area) || !IntersectWide(area, output, &area))
        return 0;
    // Each pixel lands where an unclipped read would have put it.
    const Sint64 skipRows = Sint64(area.y) - origin.y, skipColumns = Sint64(area.x) - origin.x;
    pixels = static_cast<Uint8*>(pixels) + skipRows * pitch +
             skipColumns * PixelFormatBytesPerPixel(format);
    return renderer->RenderReadPixels(renderer, &area, format, pixels, pitch);
}
