Spot light, lit per fragment with the lighting equation of fixed-function OpenGL for GL_LIGHT0
and the front material, with a soft cone in place of the hard cut-off, then modulated by the
colour map.

[vert]
#version 110

// Eye-space position and normal, interpolated across each face.
varying vec3 eyePosition;
varying vec3 eyeNormal;

void main()
{
    vec4 position = gl_ModelViewMatrix * gl_Vertex;
    eyePosition = position.xyz / position.w;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    // The same transform as fixed function, so both pipelines cover the same pixels.
    gl_Position = ftransform();
}

[frag]
#version 110

uniform sampler2D colorMap;
// Cosines of the cone's angles: full light inside the inner one, none outside the outer one.
uniform float cosInnerCone;
uniform float cosOuterCone;

varying vec3 eyePosition;
varying vec3 eyeNormal;

void main()
{
    vec3 n = normalize(eyeNormal);
    // The light position is a point (w = 1) in eye space.
    vec3 toLight = gl_LightSource[0].position.xyz - eyePosition;
    float d = length(toLight);
    vec3 l = toLight / d;
    // The viewer is at infinity along +Z (no local viewer), as fixed function assumes by default.
    vec3 h = normalize(l + vec3(0.0, 0.0, 1.0));

    float attenuation = 1.0 / (gl_LightSource[0].constantAttenuation +
                               gl_LightSource[0].linearAttenuation * d +
                               gl_LightSource[0].quadraticAttenuation * d * d);
    float cosAngle = dot(-l, normalize(gl_LightSource[0].spotDirection));
    float spot = smoothstep(cosOuterCone, cosInnerCone, cosAngle);

    float nDotL = max(dot(n, l), 0.0);
    float specular = nDotL > 0.0 ? pow(max(dot(n, h), 0.0), gl_FrontMaterial.shininess) : 0.0;

    vec4 color = gl_FrontLightModelProduct.sceneColor +
                 attenuation * spot *
                     (gl_FrontLightProduct[0].ambient + nDotL * gl_FrontLightProduct[0].diffuse +
                      specular * gl_FrontLightProduct[0].specular);
    // Fixed function takes the lit alpha from the material's diffuse colour alone.
    color.a = gl_FrontMaterial.diffuse.a;
    color = clamp(color, 0.0, 1.0);

    gl_FragColor = color * texture2D(colorMap, gl_TexCoord[0].st);
}
