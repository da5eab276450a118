#version 330

// For each vertex...
in vec4 tve3d_Position;
in vec4 tve3d_Normal;
// ...and for each instance.
in vec4 tve3d_Instance_Position;
in vec4 tve3d_Instance_Rotation;
in vec4 tve3d_Instance_Scale;
in vec4 tve3d_Instance_Color;

uniform mat4 tve3d_ModelViewProjectionMatrix;  // Set by the engine, from the bound camera and the object.
uniform float time;

out vec3 lit;
out float above_foot;

vec3 rotate(vec4 q, vec3 v) { return v + 2 * cross(q.xyz, cross(q.xyz, v) + q.w * v); }

void main() {
  vec3 place = tve3d_Instance_Position.xyz;
  float radius = length(place);
  float wave = sin(0.3 * radius - 1.5 * time + 2 * atan(place.z, place.x));
  place.y += wave * min(0.25 * radius, 3) + 12 * exp(-0.004 * radius * radius);

  vec3 corner = rotate(tve3d_Instance_Rotation, tve3d_Position.xyz * tve3d_Instance_Scale.xyz);
  gl_Position = tve3d_ModelViewProjectionMatrix * vec4(place + corner, 1);

  vec3 normal = rotate(tve3d_Instance_Rotation, tve3d_Normal.xyz);
  float light = 0.6 + 0.5 * dot(normal, normalize(vec3(0.5, 1, 0.3)));
  lit = (tve3d_Instance_Color.rgb + 0.15) * light * (0.8 + 0.3 * wave);
  above_foot = tve3d_Position.y + 0.5;
}
