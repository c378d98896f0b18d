"""Content generators for the tattoo studio game (SVG sprites and painting pages)."""
