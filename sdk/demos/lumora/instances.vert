#version 330
#extension GL_ARB_draw_instanced : enable

in vec4 tve3d_Position;
in vec4 tve3d_Normal;
in vec4 tve3d_Instance_Position;
in vec4 tve3d_Instance_Rotation;  // Pitch, yaw and roll in degrees.
in vec4 tve3d_Instance_Color;     // The instance's place in the picture.

uniform mat4 tve3d_ModelMatrix;
uniform mat4 tve3d_ViewMatrix;
uniform mat4 tve3d_ProjectionMatrix;
uniform sampler2D tex0;
uniform vec4 light1_position;
uniform vec4 light2_position;
uniform float elapsed_time;

out vec4 Vertex_Color;
// In view space.
out vec3 Normal;
out vec3 eyeVec;
out vec3 lightdir[2];

// Waves run through the slab, and a box spins the faster the further out it is.
mat4 instance_matrix() {
  vec4 place = tve3d_Instance_Position;
  float phase = 0.1 * length(place);
  place.z += 5.0 * sin(phase + 0.25 * elapsed_time) * cos(phase + 0.2 * elapsed_time);

  vec3 angles = radians(tve3d_Instance_Rotation.xyz + elapsed_time * length(place) / 10.0);
  vec3 c = cos(angles);
  vec3 s = sin(angles);
  return mat4(c.y * c.z + s.x * s.y * s.z, -c.x * s.z, s.x * c.y * s.z - s.y * c.z, 0.0,
              c.y * s.z - s.x * s.y * c.z, c.x * c.z, -s.y * s.z - s.x * c.y * c.z, 0.0,
              c.x * s.y, s.x, c.x * c.y, 0.0,
              place);
}

void main() {
  mat4 instance = instance_matrix();
  vec4 position = tve3d_ViewMatrix * (instance * tve3d_Position);
  gl_Position = tve3d_ProjectionMatrix * position;

  Vertex_Color = texture(tex0, tve3d_Instance_Color.xy * vec2(1.0, -1.0));
  Normal = (tve3d_ViewMatrix * (tve3d_ModelMatrix * (instance * vec4(tve3d_Normal.xyz, 0.0)))).xyz;
  eyeVec = -position.xyz;
  lightdir[0] = (tve3d_ViewMatrix * light1_position - position).xyz;
  lightdir[1] = (tve3d_ViewMatrix * light2_position - position).xyz;
}
