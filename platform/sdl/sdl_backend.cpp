// The SDL2 window, drawing, input and sound back ends live in this folder.
