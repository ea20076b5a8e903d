#pragma once

namespace zov
{
/** Vertices arrive already in normalised device coordinates. */
inline constexpr const char* passThrough_vert = R"(#version 150
in vec2 posIn;
void main()
{
    gl_Position = vec4 (posIn.x, posIn.y, 0.0, 1.0);
}
)";

inline constexpr const char* plainColour_frag = R"(#version 150
uniform vec4 color;
out vec4 fragColor;
void main()
{
    fragColor = color;
}
)";
} // namespace zov
