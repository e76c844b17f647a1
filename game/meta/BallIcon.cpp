// BallIcon: a small triangle rasteriser with a depth buffer and two-by-two supersampling.
#include "game/meta/BallIcon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace drapa {

// Draws the mesh without perspective, looking along the z axis, into a buffer of twice the icon's
// width and height, then averages each two-by-two block into one pixel. The rotation is in
// degrees, and the ramp runs down the picture from 0 at the top to 1 at the bottom.
std::shared_ptr<const engine::Image> RenderBallIcon(const engine::Mesh& mesh, const engine::Gradient& ramp,
                                                    glm::vec3 rotation, bool lit, int size) {
    const int ss = 2, n = size * ss;
    // Larger z is nearer to the viewer, so the buffer starts far behind any normal mesh.
    std::vector<float> depth(size_t(n) * size_t(n), -1e9f);
    std::vector<glm::vec4> color(size_t(n) * size_t(n), glm::vec4(0.0f));
    const glm::quat q(glm::radians(rotation));
    const engine::Bounds b = mesh.ComputeBounds();
    // The small floor keeps the scale finite for a mesh with no size.
    const float extent = std::max({b.extents.x, b.extents.y, b.extents.z, 1e-4f});
    // The largest half-extent spans 0.42 of the buffer: at size 64, n is 128 and it covers about
    // 54 samples either side of the centre.
    const float scale = float(n) * 0.42f / extent;
    const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, 0.7f, 0.6f));
    std::vector<glm::vec3> p(mesh.positions.size());
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec3 v = q * (mesh.positions[i] - b.center);
        // Image rows grow downwards, so y is flipped. z stays in mesh units because it is used
        // just for depth comparison.
        p[i] = {float(n) * 0.5f + v.x * scale, float(n) * 0.5f - v.y * scale, v.z};
    }
    auto shade = [&](glm::vec3 normal, float y) {
        const engine::Color base = ramp.colorKeys.empty() ? engine::Color::White() : ramp.Evaluate(y);
        glm::vec3 c(base.r, base.g, base.b);
        if (lit) {
            const float d = std::max(0.0f, glm::dot(normal, light));
            const float spec = std::pow(std::max(0.0f, glm::dot(glm::reflect(-light, normal), glm::vec3(0, 0, 1))), 24.0f);
            // Full light gives 1.1 times the base plus up to 0.35 of highlight, hence the clamp
            // below.
            c = c * (0.45f + 0.65f * d) + glm::vec3(0.35f * spec);
        }
        return glm::vec4(glm::clamp(c, 0.0f, 1.0f), 1.0f);
    };
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        if (i0 >= p.size() || i1 >= p.size() || i2 >= p.size()) continue;
        const glm::vec3 a = p[i0], bb = p[i1], c = p[i2];
        // Twice the signed area. Dividing the weights by it makes them positive inside the
        // triangle for either winding.
        const float area = (bb.x - a.x) * (c.y - a.y) - (bb.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-6f) continue;
        glm::vec3 normal = glm::normalize(q * glm::cross(mesh.positions[i1] - mesh.positions[i0],
                                                         mesh.positions[i2] - mesh.positions[i0]));
        if (normal.z < 0.0f) continue;  // facing away
        const int x0 = std::max(0, int(std::floor(std::min({a.x, bb.x, c.x}))));
        const int x1 = std::min(n - 1, int(std::ceil(std::max({a.x, bb.x, c.x}))));
        const int y0 = std::max(0, int(std::floor(std::min({a.y, bb.y, c.y}))));
        const int y1 = std::min(n - 1, int(std::ceil(std::max({a.y, bb.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                const float w0 = ((bb.x - px) * (c.y - py) - (bb.y - py) * (c.x - px)) / area;
                const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
                const float z = w0 * a.z + w1 * bb.z + w2 * c.z;
                const size_t k = size_t(y) * size_t(n) + size_t(x);
                // On equal depth the triangle drawn first stays.
                if (z <= depth[k]) continue;
                depth[k] = z;
                glm::vec3 nrm = normal;
                // Corner normals are blended when all three exist; otherwise the flat face normal
                // serves.
                if (i0 < mesh.normals.size() && i1 < mesh.normals.size() && i2 < mesh.normals.size())
                    nrm = glm::normalize(q * (w0 * mesh.normals[i0] + w1 * mesh.normals[i1] + w2 * mesh.normals[i2]));
                color[k] = shade(nrm, py / float(n));
            }
    }
    auto image = std::make_shared<engine::Image>(engine::CreateImage(size, size, {0, 0, 0, 0}));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) sum += color[size_t(y * ss + sy) * size_t(n) + size_t(x * ss + sx)];
            // With three of four samples covered in full red, red and alpha both average 0.75;
            // dividing by alpha restores red to 1.
            sum /= float(ss * ss);
            // Colour is stored straight (not premultiplied): undo the coverage in the average.
            const glm::vec3 rgb = sum.a > 0.0f ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
            // Adding 0.5 before the cut to whole bytes rounds to nearest, and 1.0 still gives 255.
            image->SetPixel(x, y, glm::u8vec4(glm::clamp(glm::vec4(rgb, sum.a), 0.0f, 1.0f) * 255.0f + 0.5f));
        }
    return image;
}

}  // namespace drapa
