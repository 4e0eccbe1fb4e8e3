[frag]
