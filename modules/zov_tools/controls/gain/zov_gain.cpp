// Sources of this topic: the gain control is a header-only template.
