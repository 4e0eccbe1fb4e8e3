#pragma once
// One frame into the back buffer: the lit cube, then the status or help overlay. Everything is
// read from demoState; nothing in it is written here.

// Draws the whole frame. Needs the rendering context current and the scene set up.
void renderFrame();

// Draws the cube from its vertex buffer with whatever program, light and transforms are current.
void drawCube();

// Builds the overlay text afresh and draws it in the overlay's colour from the top-left corner.
void drawStatusText();
